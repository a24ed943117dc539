/*
 * Loads a folder's language tables and answers term lookups from them. The constructor walks the
 * sorted file list, checks each file strictly while reading it, and stores its terms under the
 * language code; one broken table throws out of the constructor, so no half-loaded Localizer
 * results. Lookups then work from memory, and a change of language only swaps the current code and
 * raises a signal.
 */
#include "platform/services/localizer.hpp"

#include <algorithm>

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
    if (it.key() != "code" && it.key() != "name" && it.key() != "terms")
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
  for (auto it = json["terms"].begin(); it != json["terms"].end(); ++it) {
    if (it.key().empty()) throw ContentError(where + ": terms: a term needs a key");
    if (!it.value().is_string())
      throw ContentError(where + ": terms." + it.key() + ": expected a text, found " + json_kind(it.value()));
    table.terms[it.key()] = it.value().get<std::string>();
  }
  return table;
}

Localizer::Localizer(const std::filesystem::path& folder, std::string fallback) : fallback_(std::move(fallback)) {
  for (auto& file : table_files(folder)) {
    Table table = read_table(file);
    tables_[table.language.code] = std::move(table.terms);
    languages_.push_back(std::move(table.language));
  }
  // With tables en and fr, the default fallback en is chosen; with only de.json and fr.json, the
  // first file's language; with no tables the fallback code stays, and get returns bare keys.
  current_ = tables_.count(fallback_) ? fallback_ : (languages_.empty() ? fallback_ : languages_.front().code);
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
    auto table = tables_.find(*code);
    if (table == tables_.end()) continue;
    if (auto it = table->second.find(term); it != table->second.end()) return it->second;
  }
  // insert reports true only for a term not yet in the set, which limits the warning to one per
  // key.
  if (reported_.insert(term).second) log::warning("Localizer: no text for the term \"" + term + "\"");
  return term;
}

// Looks in the current table alone, without the fallback, so true means that get returns a text of
// the current language.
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
