#pragma once
// Texts by term key in the current language. Each language is a table under content/i18n:
//
//   { "code": "en", "name": "English", "plural": "one_is_1",
//     "terms": { "settings.title": "Settings", "task.about.upgrades": { "one": "Buy {amount} item level",
//                                                                      "other": "Buy {amount} item levels" } } }
//
// The language panel lists every table shipped, by the name it gives itself. A term may hold
// plural forms, chosen by a count with the table's rule: "one_is_1" (the default: one for 1)
// or "one_below_2" (one for 0 and 1, as in French); other counts take "other".
// A term missing from the current language falls back to English, then to the key itself
// (logged once), so a missing translation shows something rather than nothing.

#include <filesystem>
#include <functional>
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
  enum class PluralRule { one_is_1, one_below_2 };
  struct Table {
    Language language;
    PluralRule plural = PluralRule::one_is_1;
    std::map<std::string, std::string> terms;  // a plural term's "other" form
    std::map<std::string, std::string> ones;   // the "one" forms of the plural terms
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
  // The form of a plural term for `count` (a plain term reads as it is).
  std::string get(const std::string& term, double count) const;
  // True when `count` takes the "one" form under `rule`.
  static bool takes_one(PluralRule rule, double count);

  // The shipped language a system locale names ("fr_FR.UTF-8" is French), or "" for none.
  std::string language_of_locale(const std::string& locale) const;
  // The system's locale for messages: the first set of LC_ALL, LC_MESSAGES and LANG, as the C
  // library reads them.
  static std::string locale_of_environment(const std::function<const char*(const char*)>& getenv);
  // The language a first run starts in before the player chooses one: the system's, when the
  // game ships it (the front end sets it from the locale), else the fallback.
  void set_system_language(const std::string& code) { system_language_ = has_language(code) ? code : std::string(); }
  const std::string& system_language() const { return system_language_.empty() ? fallback_ : system_language_; }
  bool has_term(const std::string& term) const;
  // Every term of every table, for the content check.
  std::vector<std::string> terms(const std::string& code) const;

  // Raised after every change of language; texts on show follow it.
  Signal<Localizer> languageChanged;

 private:
  const Table* table(const std::string& code) const;
  std::map<std::string, Table> tables_;  // by language code
  std::vector<Language> languages_;      // in file name order
  std::string fallback_;
  std::string current_;
  std::string system_language_;
  mutable std::set<std::string> reported_;
};

}  // namespace engine
