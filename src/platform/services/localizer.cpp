#include "platform/services/localizer.hpp"

#include <algorithm>

#include "platform/content/content_error.hpp"
#include "platform/content/json_file.hpp"
#include "platform/services/log.hpp"

namespace engine {

Localizer::Localizer(const std::filesystem::path& folder, std::string fallback) : fallback_(std::move(fallback)) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (auto& file : files) {
    const auto json = read_json_file(file);
    const std::string where = file.string();
    if (!json.is_object() || !json.contains("code") || !json["code"].is_string() || !json.contains("terms") ||
        !json["terms"].is_object())
      throw ContentError(where + ": expected { \"code\": ..., \"name\": ..., \"terms\": { term: text } }");
    const std::string code = json["code"].get<std::string>();
    auto& table = tables_[code];
    for (auto it = json["terms"].begin(); it != json["terms"].end(); ++it) {
      if (!it.value().is_string()) throw ContentError(where + ": terms." + it.key() + ": expected a text");
      table[it.key()] = it.value().get<std::string>();
    }
    languages_.push_back({code, json.value("name", code)});
  }
  current_ = tables_.count(fallback_) ? fallback_ : (languages_.empty() ? fallback_ : languages_.front().code);
}

bool Localizer::set_language(const std::string& code) {
  if (!tables_.count(code)) return false;
  if (code == current_) return true;
  current_ = code;
  languageChanged.invoke();
  return true;
}

std::string Localizer::get(const std::string& term) const {
  for (const std::string* code : {&current_, &fallback_}) {
    auto table = tables_.find(*code);
    if (table == tables_.end()) continue;
    if (auto it = table->second.find(term); it != table->second.end()) return it->second;
  }
  if (reported_.insert(term).second) log::warning("Localizer: no text for the term \"" + term + "\"");
  return term;
}

bool Localizer::has_term(const std::string& term) const {
  auto table = tables_.find(current_);
  return table != tables_.end() && table->second.count(term) != 0;
}

std::vector<std::string> Localizer::terms(const std::string& code) const {
  std::vector<std::string> out;
  if (auto table = tables_.find(code); table != tables_.end())
    for (auto& [term, _] : table->second) out.push_back(term);
  return out;
}

}  // namespace engine
