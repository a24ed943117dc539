#include "platform/services/localizer.hpp"

#include <algorithm>
#include <cctype>

#include "platform/content/content_error.hpp"
#include "platform/content/fields.hpp"
#include "platform/content/json_internal.hpp"
#include "platform/services/log.hpp"

namespace engine {

std::vector<std::filesystem::path> Localizer::table_files(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return files;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no guaranteed order. Sorting fixes the order of languages() and so
  // which language starts when the fallback is absent.
  std::sort(files.begin(), files.end());
  return files;
}

Localizer::Table Localizer::read_table(const std::filesystem::path& file) {
  const auto json = read_json_file(file);
  const std::string where = file.string();
  if (!json.is_object() || !json.contains("terms") || !json["terms"].is_object())
    throw ContentError(where + ": expected { \"code\": ..., \"name\": ..., \"terms\": { term: text } }");
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "code" && it.key() != "name" && it.key() != "plural" && it.key() != "terms")
      throw ContentError(where + ": " + it.key() + ": unknown key");
  if (!json.contains("code") || !json["code"].is_string() || json["code"].get<std::string>().empty())
    throw ContentError(where + ": code: expected the language code as a text, such as \"en\"");
  Table table;
  table.language.code = json["code"].get<std::string>();
  table.language.name = table.language.code;
  if (json.contains("name")) {
    if (!json["name"].is_string())
      throw ContentError(where + ": name: expected the language's name as a text, found " + json_kind(json["name"]));
    table.language.name = json["name"].get<std::string>();
  }
  if (json.contains("plural")) {
    const auto& rule = json["plural"];
    if (rule.is_string() && rule.get<std::string>() == "one_is_1")
      table.plural = PluralRule::one_is_1;
    else if (rule.is_string() && rule.get<std::string>() == "one_below_2")
      table.plural = PluralRule::one_below_2;
    else
      throw ContentError(where + ": plural: expected \"one_is_1\" or \"one_below_2\"");
  }
  for (auto it = json["terms"].begin(); it != json["terms"].end(); ++it) {
    const std::string at = where + ": terms." + it.key();
    if (it.key().empty()) throw ContentError(where + ": terms: a term needs a key");
    const auto& value = it.value();
    if (value.is_object()) {
      for (auto form = value.begin(); form != value.end(); ++form)
        if ((form.key() != "one" && form.key() != "other") || !form.value().is_string())
          throw ContentError(at + "." + form.key() + ": expected the texts \"one\" and \"other\"");
      if (!value.contains("one") || !value.contains("other"))
        throw ContentError(at + ": a plural term needs both \"one\" and \"other\"");
      table.terms[it.key()] = value["other"].get<std::string>();
      table.ones[it.key()] = value["one"].get<std::string>();
      continue;
    }
    if (!value.is_string()) throw ContentError(at + ": expected a text, found " + json_kind(value));
    table.terms[it.key()] = value.get<std::string>();
  }
  return table;
}

Localizer::Localizer(const std::filesystem::path& folder, std::string fallback) : fallback_(std::move(fallback)) {
  for (auto& file : table_files(folder)) {
    Table table = read_table(file);
    languages_.push_back(table.language);
    std::string code = table.language.code;
    tables_[std::move(code)] = std::move(table);
  }
  current_ = tables_.count(fallback_) ? fallback_ : (languages_.empty() ? fallback_ : languages_.front().code);
}

const Localizer::Table* Localizer::table(const std::string& code) const {
  auto found = tables_.find(code);
  return found == tables_.end() ? nullptr : &found->second;
}

bool Localizer::set_language(const std::string& code) {
  if (!tables_.count(code)) return false;
  // Choosing the current language again succeeds without a signal, as no text has changed.
  if (code == current_) return true;
  current_ = code;
  languageChanged.emit();
  return true;
}

std::string Localizer::get(const std::string& term) const {
  for (const std::string* code : {&current_, &fallback_}) {
    const Table* in = table(*code);
    if (!in) continue;
    if (auto it = in->terms.find(term); it != in->terms.end()) return it->second;
  }
  if (reported_.insert(term).second) log::warning("Localizer: no text for the term \"" + term + "\"");
  return term;
}

bool Localizer::takes_one(PluralRule rule, double count) {
  switch (rule) {
    case PluralRule::one_below_2:
      return count >= 0 && count < 2;
    case PluralRule::one_is_1:
      break;
  }
  return count == 1;
}

std::string Localizer::get(const std::string& term, double count) const {
  // The form comes from the table that has the term, so a fallback text keeps its own rule.
  for (const std::string* code : {&current_, &fallback_}) {
    const Table* in = table(*code);
    if (!in) continue;
    auto other = in->terms.find(term);
    if (other == in->terms.end()) continue;
    if (auto one = in->ones.find(term); one != in->ones.end() && takes_one(in->plural, count)) return one->second;
    return other->second;
  }
  return get(term);
}

std::string Localizer::language_of_locale(const std::string& locale) const {
  // "fr_FR.UTF-8@euro": the language is what comes before the territory, codeset and modifier.
  std::string code = locale.substr(0, locale.find_first_of("_.@-"));
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return has_language(code) ? code : std::string();
}

std::string Localizer::locale_of_environment(const std::function<const char*(const char*)>& getenv) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = getenv(name); value && *value) return value;
  return std::string();
}

bool Localizer::has_term(const std::string& term) const {
  const Table* in = table(current_);
  return in && in->terms.count(term) != 0;
}

std::vector<std::string> Localizer::terms(const std::string& code) const {
  std::vector<std::string> out;
  if (const Table* in = table(code))
    for (auto& [term, _] : in->terms) out.push_back(term);
  return out;
}

}  // namespace engine
