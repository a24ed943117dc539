#pragma once
// The two analytics services the game reports to. The primary one takes progression, design
// and advertisement events and serves a remote configuration; the secondary one takes
// progression events with two texts. The local implementation appends each event as one JSON
// line, with a timestamp, to a file per service in the save folder, and reads the remote
// configuration from a JSON file of text values under content/.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace engine {

enum class ProgressionStatus { start, complete, fail };
enum class AdAction { show, reward_received };
enum class AdType { interstitial, rewarded_video };

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void initialize() = 0;
  virtual void progression(ProgressionStatus status, const std::string& name) = 0;
  virtual void design(const std::string& event_name) = 0;
  virtual void ad(AdAction action, AdType type, const std::string& network, const std::string& placement) = 0;
  virtual bool remote_configs_ready() const = 0;
  virtual std::string remote_config(const std::string& key) const = 0;
};

class SecondaryAnalyticsService {
 public:
  virtual ~SecondaryAnalyticsService() = default;
  virtual void initialize() = 0;
  virtual void progression(ProgressionStatus status, const std::string& environment, const std::string& stage) = 0;
};

// Appends JSON lines to `file`; a write that fails is logged once and the game goes on.
class JsonLinesWriter {
 public:
  explicit JsonLinesWriter(std::filesystem::path file) : file_(std::move(file)) {}
  void append(const std::string& json_line);
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  bool failed_ = false;
};

class LocalAnalytics final : public AnalyticsService {
 public:
  // remote_config_file may be absent: the configuration is then ready and empty.
  LocalAnalytics(std::filesystem::path events_file, std::filesystem::path remote_config_file);
  void initialize() override;
  void progression(ProgressionStatus status, const std::string& name) override;
  void design(const std::string& event_name) override;
  void ad(AdAction action, AdType type, const std::string& network, const std::string& placement) override;
  bool remote_configs_ready() const override { return initialized_; }
  std::string remote_config(const std::string& key) const override;

 private:
  JsonLinesWriter writer_;
  std::filesystem::path config_file_;
  std::map<std::string, std::string> config_;
  bool initialized_ = false;
};

class LocalSecondaryAnalytics final : public SecondaryAnalyticsService {
 public:
  explicit LocalSecondaryAnalytics(std::filesystem::path events_file) : writer_(std::move(events_file)) {}
  void initialize() override;
  void progression(ProgressionStatus status, const std::string& environment, const std::string& stage) override;

 private:
  JsonLinesWriter writer_;
};

const char* to_string(ProgressionStatus status);
const char* to_string(AdAction action);
const char* to_string(AdType type);

}  // namespace engine
