#pragma once
// Texts by term key in the current language. Each language is a table under content/i18n:
//
//   { "code": "en", "name": "English", "terms": { "settings.title": "Settings", ... } }
//
// A term missing from the current language falls back to English, then to the key itself
// (logged once), so a missing translation shows something rather than nothing.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/signal.hpp"

namespace engine {

class Localizer {
 public:
  // Throws ContentError naming the file when a table is broken.
  explicit Localizer(const std::filesystem::path& i18n_folder, std::string fallback = "en");

  struct Language {
    std::string code;
    std::string name;  // in its own language, for the language panel
  };
  struct Table {
    Language language;
    std::map<std::string, std::string> terms;
  };
  // One language file; throws ContentError naming the file and the term at fault.
  static Table read_table(const std::filesystem::path& file);
  // The language files of a folder, in name order; none when there is no folder.
  static std::vector<std::filesystem::path> table_files(const std::filesystem::path& i18n_folder);

  const std::vector<Language>& languages() const { return languages_; }
  bool has_language(const std::string& code) const { return tables_.count(code) != 0; }
  const std::string& current() const { return current_; }
  // False (and no change) for a language that is not shipped.
  bool set_language(const std::string& code);

  std::string get(const std::string& term) const;
  bool has_term(const std::string& term) const;
  // Every term of every table, for the content check.
  std::vector<std::string> terms(const std::string& code) const;

  // Raised after every change of language; texts on show follow it.
  Signal<Localizer> languageChanged;

 private:
  std::map<std::string, std::map<std::string, std::string>> tables_;
  std::vector<Language> languages_;
  std::string fallback_;
  std::string current_;
  mutable std::set<std::string> reported_;
};

}  // namespace engine
