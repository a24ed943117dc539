#include "platform/store/save_transfer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <tuple>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/content/content_error.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/json_internal.hpp"
#include "platform/engine/path_within.hpp"
#include "platform/services/log.hpp"
#include "platform/store/kv_table.hpp"

namespace engine {

namespace fs = std::filesystem;
using store_detail::KvTable;
using store_detail::RecordJson;
using store_detail::TableAccess;
using store_detail::Value;
using store_detail::ValueMap;

// Filled in completely by parse() before a SaveFile gets hold of it, so apply_to() never meets a
// half-read file.
struct SaveFile::Contents {
  ValueMap save;
  ValueMap settings;
};

namespace {

// The first line of every save file; a file that does not start with it is not one.
constexpr std::string_view kMagic = "idle-channel save file";
// A save file is a few kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t kLargestFile = 64u << 20;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The common reflected CRC-32, as zip and PNG use it: "123456789" gives cbf43926. The table is
// built once, on the first call. Changing any constant would make parse() refuse every file
// exported before.
std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  // The low byte of the running value, mixed with the next input byte, picks the table entry.
  // Reading bytes as unsigned char matters: a negative char would spread its sign bits.
  for (unsigned char byte : bytes) c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Padded to eight lower-case digits, so 0x1a2b becomes "00001a2b". parse() compares checksums as
// text, which makes both the padding and the case part of the format.
std::string hex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// Floats go as the shortest text that reads back to the same bits.
std::string float_text(float value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the range it filled. The text
  // does not depend on the locale: 0.1f is "0.1" everywhere.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Each key becomes [name, type, value], for instance ["coins","int",5], in the map's key order, so
// equal contents give equal text. The type words are part of the format: values_of() matches the
// same five.
Json entries_of(const ValueMap& values, std::string_view store) {
  Json list = Json::array();
  for (const auto& [key, value] : values) {
    Json entry = Json::array({key});
    if (const bool* b = std::get_if<bool>(&value)) {
      entry.push_back("bool");
      entry.push_back(*b);
    } else if (const int* i = std::get_if<int>(&value)) {
      entry.push_back("int");
      entry.push_back(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      entry.push_back("float");
      entry.push_back(float_text(*f));
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
      entry.push_back("string");
      entry.push_back(*s);
    } else if (const RecordJson* r = std::get_if<RecordJson>(&value)) {
      entry.push_back("record");
      // The record goes in as a JSON string, not as nested JSON, so its own spacing and number
      // spelling come back unchanged.
      entry.push_back(r->text);
    } else {
      log::warning("export: the " + std::string(store) + " key '" + key +
                   "' holds a value this build cannot read; it is left out of the file");
      continue;
    }
    list.push_back(std::move(entry));
  }
  return list;
}

// A whole number of the body that an int holds (the library keeps the unsigned ones apart).
bool fits_int(const Json& v) {
  // Unsigned numbers are compared before any conversion to signed: 18446744073709551615 would turn
  // into -1 there and pass as an int.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
  return v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
}

// One store's list from the body; throws SaveFileError naming the first fault.
ValueMap values_of(const Json& body, const std::string& store, bool allow_records, const std::string& where) {
  const auto it = body.find(store);
  if (it == body.end() || !it->is_array()) throw SaveFileError(where + ": it has no list of " + store + " keys");
  ValueMap values;
  std::size_t n = 0;
  for (const Json& entry : *it) {
    // Counted from 1 and put in front of every message, so that an entry whose name cannot be read
    // can still be found.
    const std::string at = where + ": " + store + " key " + std::to_string(++n);
    if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string())
      throw SaveFileError(at + " is not a [name, type, value] entry");
    const std::string key = entry[0].get<std::string>();
    const std::string type = entry[1].get<std::string>();
    const Json& v = entry[2];
    Value value;
    // The type word and the JSON kind must both agree, with no conversion between them:
    // ["x","int",1.5] and ["x","bool",1] both end in the last branch and refuse the whole file.
    if (type == "bool" && v.is_boolean()) {
      value = v.get<bool>();
    } else if (type == "int" && v.is_number_integer() && fits_int(v)) {
      value = static_cast<int>(v.get<std::int64_t>());
    } else if (type == "float" && v.is_string()) {
      const std::string text = v.get<std::string>();
      float f = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
      // from_chars stops at the first character it cannot use, so the end is checked to refuse
      // "1.5x". It also accepts "inf" and "nan", which is why isfinite is needed: put() would
      // refuse such a value later.
      if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(f))
        throw SaveFileError(at + " ('" + key + "'): \"" + text + "\" is not a finite number");
      value = f;
    } else if (type == "string" && v.is_string()) {
      value = v.get<std::string>();
    } else if (type == "record" && allow_records && v.is_string()) {
      // Only the save's list may hold records; in the settings the same entry falls through to the
      // error below.
      value = RecordJson{v.get<std::string>()};
    } else {
      throw SaveFileError(at + " ('" + key + "'): a " + type + " this build cannot take");
    }
    // emplace keeps the first value and reports false for a repeated key, so a duplicate is
    // refused instead of one value winning unnoticed.
    if (!values.emplace(key, std::move(value)).second) throw SaveFileError(at + ": '" + key + "' is listed twice");
  }
  return values;
}

// Writes `text` to `file` through a file beside it, so that a failed write leaves the old file.
void write_whole(const fs::path& file, const std::string& text) {
  fs::path partial = file;
  // In the same folder, so the rename stays within one file system.
  partial += ".partial";
  {
    // Binary mode keeps the newlines as they are, so the header's byte count stays true. The
    // enclosing block closes the stream before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered text out now, so that a full disk shows in the stream's state while the old
    // file is still in place.
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(partial, ec);
      throw SaveFileError("cannot write the save file " + quoted(file));
    }
  }
  std::error_code ec;
  fs::rename(partial, file, ec);
  if (ec) {
    fs::remove(partial, ec);
    throw SaveFileError("cannot write the save file " + quoted(file) + ": " + ec.message());
  }
}

// save.db.<kind>-YYYYMMDD-HHMMSSZ beside the save, with -2, -3… after any of that second already
// there (even one the rotation removed since: a later copy must never sort before an earlier one).
fs::path dated_name(const fs::path& save_file, std::string_view kind) {
  const std::string base = save_file.filename().string() + "." + std::string(kind) + "-" + store_detail::utc_stamp();
  const fs::path folder = save_file.parent_path().empty() ? fs::path(".") : save_file.parent_path();
  int highest = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(base, 0) != 0) continue;
    int n = 1;
    if (name.size() > base.size() + 1 && name[base.size()] == '-')
      std::from_chars(name.data() + base.size() + 1, name.data() + name.size(), n);
    highest = std::max(highest, n);
  }
  return folder / (highest == 0 ? base : base + "-" + std::to_string(highest + 1));
}

// Must match the names dated_name() gives for "backup". Copies of the kind "replaced" do not start
// this way, so list() leaves them out and the rotation in make() never removes them.
std::string backup_prefix(const fs::path& save_file) { return save_file.filename().string() + ".backup-"; }

// Where a backup stands among the others: the time its name gives, then its -2, -3… within a
// second. A name without a date sorts oldest.
using BackupOrder = std::pair<std::time_t, int>;
BackupOrder order_of(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0) return {std::numeric_limits<std::time_t>::min(), 0};
  const std::string rest = name.substr(prefix.size());
  const auto time = save_backups::stamp_time(rest.substr(0, std::min<std::size_t>(rest.size(), 16)));
  if (!time) return {std::numeric_limits<std::time_t>::min(), 0};
  const std::size_t stamp_end = rest.size() > 15 && rest[15] == 'Z' ? 16 : 15;
  int n = 1;
  if (rest.size() > stamp_end + 1 && rest[stamp_end] == '-')
    std::from_chars(rest.data() + stamp_end + 1, rest.data() + rest.size(), n);
  return {*time, n};
}

fs::path damage_mark(const fs::path& save_file) {
  fs::path mark = save_file;
  mark += ".damaged";
  return mark;
}

struct Damage {
  std::string aside;        // the damaged save's name beside it
  std::string last_before;  // the newest backup made before the damage; empty when there was none
};

std::optional<Damage> read_damage(const fs::path& save_file) {
  std::ifstream in(damage_mark(save_file));
  if (!in) return std::nullopt;
  Damage damage;
  std::getline(in, damage.aside);
  std::getline(in, damage.last_before);
  return damage;
}

// The same folder, or one inside it, by their real paths (links resolved).
bool is_inside(const fs::path& candidate, const fs::path& folder) {
  std::error_code ec;
  const fs::path real_folder = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  const fs::path real = fs::weakly_canonical(fs::absolute(candidate, ec), ec);
  if (ec) return false;
  return path_within(real, real_folder);
}

// The first name that one object of the body gives twice (the library keeps only the last
// one's value, so a second "save" list would quietly replace the first). The text is valid JSON.
std::optional<std::string> first_repeated_name(std::string_view text) {
  std::vector<std::set<std::string>> open;
  std::optional<std::string> repeated;
  const Json::parser_callback_t note = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      open.emplace_back();
    } else if (event == Json::parse_event_t::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (event == Json::parse_event_t::key && !open.empty() && parsed.is_string()) {
      const std::string name = parsed.get<std::string>();
      if (!open.back().insert(name).second && !repeated) repeated = name;
    }
    return true;
  };
  [[maybe_unused]] const Json parsed_again = Json::parse(text, note, false);
  return repeated;
}

// A name against a key's or a family's ("<item>Look<map>": each <…> stands for one or more
// characters).
bool matches_pattern(std::string_view name, std::string_view pattern) {
  const auto open = pattern.find('<');
  if (open == std::string_view::npos) return name == pattern;
  const auto close = pattern.find('>', open);
  if (close == std::string_view::npos) return name == pattern;
  if (name.substr(0, open) != pattern.substr(0, open)) return false;
  const std::string_view rest = pattern.substr(close + 1);
  for (std::size_t end = open + 1; end <= name.size(); ++end)
    if (matches_pattern(name.substr(end), rest)) return true;
  return false;
}

const char* type_words(KeyType type) {
  switch (type) {
    case KeyType::boolean:
      return "a yes or no (bool)";
    case KeyType::integer:
      return "a whole number (int)";
    case KeyType::number:
      return "a number (float)";
    case KeyType::text:
      return "a text (string)";
    case KeyType::record:
      return "a record";
  }
  return "a value";
}

KeyType type_of(const Value& value) {
  if (std::holds_alternative<bool>(value)) return KeyType::boolean;
  if (std::holds_alternative<int>(value)) return KeyType::integer;
  if (std::holds_alternative<float>(value)) return KeyType::number;
  if (std::holds_alternative<RecordJson>(value)) return KeyType::record;
  return KeyType::text;
}

std::optional<double> number_of(const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const float* f = std::get_if<float>(&value)) return *f;
  return std::nullopt;
}

std::string number_text(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Why `value` does not fit `key`'s declaration, or nothing when it does.
std::optional<std::string> misfit(const KeyInfo& key, const Value& value) {
  if (type_of(value) != key.type)
    return std::string("it holds ") + type_words(type_of(value)) + " where the game keeps " + type_words(key.type);
  if (const auto number = number_of(value); number && (*number < key.range.min || *number > key.range.max))
    return "it holds " + number_text(*number) + ", outside the game's range of " + number_text(key.range.min) + " to " +
           number_text(key.range.max);
  return std::nullopt;
}

}  // namespace

void refuse_export_into(const fs::path& save_folder, const fs::path& file) {
  if (is_inside(file, save_folder))
    throw SaveFileError("cannot export to " + quoted(file) + ": it is inside the save folder " + quoted(save_folder) +
                            ", where it would be written over the game's own files; choose a file outside it",
                        SaveFileError::Reason::inside_save_folder);
}

void export_save_file(const SaveStore& save, const SettingsStore& settings, const fs::path& file) {
  for (const fs::path& store_file : {save.file(), TableAccess::table(settings).file()})
    if (!store_file.empty()) refuse_export_into(store_file.has_parent_path() ? store_file.parent_path() : ".", file);
  // One key a line, so that the file reads (and compares) well as text.
  std::string text = "{";
  const char* separator = "\n ";
  for (const auto& [name, entries] :
       {std::pair("save", entries_of(TableAccess::table(save).values(), "save")),
        std::pair("settings", entries_of(TableAccess::table(settings).values(), "settings"))}) {
    text += separator + Json(name).dump() + ": [";
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? ",\n  " : "\n  ") + entries[i].dump();
    text += entries.empty() ? "]" : "\n ]";
    separator = ",\n ";
  }
  text += "\n}";
  std::ostringstream header;
  header << kMagic << '\n'
         << "version " << kSaveFileVersion << '\n'
         << "bytes " << text.size() << '\n'
         << "crc32 " << hex8(crc32(text)) << '\n'
         << '\n';
  write_whole(file, header.str() + text + '\n');
}

SaveFile SaveFile::read(const fs::path& file) {
  const std::string where = "the save file " + quoted(file);
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec == std::errc::no_such_file_or_directory)
    throw SaveFileError(where + " does not exist; nothing was changed", SaveFileError::Reason::missing);
  if (ec) throw SaveFileError("cannot read " + where + ": " + ec.message());
  if (size > kLargestFile) throw SaveFileError(where + " is far too large to be a save file");
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) throw SaveFileError("cannot read " + where);
  return parse(text, where);
}

SaveFile SaveFile::parse(const std::string& text, const std::string& where) {
  std::istringstream lines(text);
  std::string magic, version_word, bytes_word, crc_word, blank;
  long long version = -1, bytes = -1;
  std::string crc;
  std::getline(lines, magic);
  if (magic != kMagic) throw SaveFileError(where + " is not a save file of this game");
  if (!(lines >> version_word >> version) || version_word != "version" || version < 1)
    throw SaveFileError(where + " has no format version: it is damaged or cut off");
  if (version > kSaveFileVersion)
    throw SaveFileError(where + " was written by a newer version of the game (save file version " +
                        std::to_string(version) + ", this build reads up to " + std::to_string(kSaveFileVersion) +
                        "); nothing was changed");
  if (!(lines >> bytes_word >> bytes >> crc_word >> crc) || bytes_word != "bytes" || crc_word != "crc32" || bytes < 0 ||
      crc.size() != 8)
    throw SaveFileError(where + " has a damaged or cut-off header");
  std::getline(lines, blank);
  std::getline(lines, blank);
  if (!lines || !blank.empty()) throw SaveFileError(where + " has a damaged or cut-off header");
  const auto start = static_cast<std::size_t>(lines.tellg());
  const std::string_view rest = std::string_view(text).substr(start);
  const auto expected = static_cast<std::size_t>(bytes);
  if (rest.size() < expected)
    throw SaveFileError(where + " is cut off: it holds " + std::to_string(rest.size()) + " of its " +
                        std::to_string(expected) + " bytes");
  const std::string_view body_text = rest.substr(0, expected);
  if (rest.substr(expected) != "\n" && !rest.substr(expected).empty())
    throw SaveFileError(where + " has bytes after its end: it is damaged");
  if (hex8(crc32(body_text)) != crc)
    throw SaveFileError(where + " is damaged: its checksum does not match its contents");

  Json body;
  try {
    body = JsonAccess::json(parse_json_document(body_text, where));
  } catch (const ContentError& e) {
    throw SaveFileError(where + " is damaged: " + e.what());
  }
  if (!body.is_object()) throw SaveFileError(where + " is damaged: its body is not an object");
  if (const auto repeated = first_repeated_name(body_text))
    throw SaveFileError(where + " names \"" + *repeated + "\" twice in one object; a save file names each once");
  auto contents = std::make_shared<Contents>();
  contents->save = values_of(body, "save", true, where);
  contents->settings = values_of(body, "settings", false, where);
  SaveFile result;
  result.contents_ = std::move(contents);
  result.where_ = where;
  return result;
}

void SaveFile::check_against(const std::vector<KeyInfo>& declared) const {
  for (const auto& [store, values, label] : {std::tuple(KeyStore::save, &contents_->save, "save"),
                                             std::tuple(KeyStore::settings, &contents_->settings, "settings")}) {
    for (const auto& [key, value] : *values) {
      // A key of its own name first; otherwise every family its name fits (one is enough).
      std::optional<std::string> why;
      bool fits_one = false;
      for (bool families : {false, true}) {
        for (const KeyInfo& info : declared) {
          if (info.store != store || info.family != families) continue;
          if (families ? !matches_pattern(key, info.name) : key != info.name) continue;
          const auto misfit_here = misfit(info, value);
          if (!misfit_here) fits_one = true;
          if (misfit_here && !why) why = misfit_here;
        }
        if (fits_one || why) break;
      }
      if (!fits_one && why)
        throw SaveFileError(where_ + ": the " + label + " key '" + key + "' is refused: " + *why +
                            "; nothing was changed");
    }
  }
}

// Keys the file does not name disappear from both stores. This only queues the change; each store
// writes it in its own next commit.
void SaveFile::apply_to(SaveStore& save, SettingsStore& settings) const {
  TableAccess::table(save).replace_all(contents_->save);
  TableAccess::table(settings).replace_all(contents_->settings);
}

std::size_t SaveFile::save_key_count() const { return contents_->save.size(); }
std::size_t SaveFile::settings_key_count() const { return contents_->settings.size(); }

namespace save_backups {

std::vector<fs::path> list(const fs::path& save_file) {
  std::vector<fs::path> found;
  const std::string prefix = backup_prefix(save_file);
  std::error_code ec;
  const fs::path folder = save_file.parent_path().empty() ? fs::path(".") : save_file.parent_path();
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || name.ends_with(".partial") || !entry.is_regular_file(ec)) continue;
    found.push_back(entry.path());
  }
  // By the time each name gives (UTC, or local time for an older build's); a second backup
  // within one second ends in -2, -3…
  std::sort(found.begin(), found.end(), [&prefix](const fs::path& a, const fs::path& b) {
    return order_of(a.filename().string(), prefix) > order_of(b.filename().string(), prefix);
  });
  return found;
}

fs::path make(const SaveStore& save, int keep) {
  fs::path target = dated_name(save.file(), "backup");
  try {
    TableAccess::table(save).backup_to(target);
  } catch (const StoreError& e) {
    throw SaveFileError(e.what());
  }
  const std::string prefix = backup_prefix(save.file());
  const auto damage = read_damage(save.file());
  const auto kept = static_cast<std::size_t>(std::max(keep, 1));
  std::size_t before_damage = 0, since = 0;
  for (const fs::path& backup : list(save.file())) {
    // While the damage waits, the backups made before it are counted apart: the fresh save's
    // backups never push them out.
    const bool made_before = damage && !damage->last_before.empty() &&
                             order_of(backup.filename().string(), prefix) <= order_of(damage->last_before, prefix);
    if (++(made_before ? before_damage : since) <= kept) continue;
    std::error_code ec;
    fs::remove(backup, ec);
    if (ec) log::warning("cannot remove the old backup " + quoted(backup) + ": " + ec.message());
  }
  return target;
}

std::optional<fs::path> keep_replaced(const SaveStore& save) {
  // A save without keys has nothing worth keeping, and the empty result tells the caller that no
  // copy was made.
  if (TableAccess::table(save).values().empty()) return std::nullopt;
  fs::path target = dated_name(save.file(), "replaced");
  try {
    TableAccess::table(save).backup_to(target);
  } catch (const StoreError& e) {
    throw SaveFileError(e.what());
  }
  return target;
}

std::optional<fs::path> newest_good(const fs::path& save_file) {
  const std::string prefix = backup_prefix(save_file);
  const auto damage = read_damage(save_file);
  for (const fs::path& backup : list(save_file)) {
    // A backup of the fresh save started after the damage is not the game the player lost.
    if (damage && (damage->last_before.empty() ||
                   order_of(backup.filename().string(), prefix) > order_of(damage->last_before, prefix)))
      continue;
    try {
      KvTable::read_file(backup, "backup");
      return backup;
    } catch (const StoreError& e) {
      log::warning(std::string("passing over a backup that does not read: ") + e.what());
    }
  }
  return std::nullopt;
}

void restore(SaveStore& save, const fs::path& backup) {
  try {
    // The backup is read completely before replace_all() is called, so one that fails to read
    // leaves the save as it was.
    TableAccess::table(save).replace_all(KvTable::read_file(backup, "backup"));
  } catch (const StoreError& e) {
    throw SaveFileError(e.what());
  }
}

std::string date_of(const fs::path& backup) {
  const std::string name = backup.filename().string();
  const auto dash = name.rfind(".backup-");
  if (dash == std::string::npos) return {};
  const auto time = stamp_time(name.substr(dash + 8, 16));
  if (!time) return {};
  std::tm parts{};
  localtime_r(&*time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

std::optional<std::time_t> stamp_time(std::string_view stamp) {
  const bool utc = stamp.size() >= 16 && stamp[15] == 'Z';
  if (stamp.size() < 15 || stamp[8] != '-') return std::nullopt;
  for (std::size_t i = 0; i < 15; ++i)
    if (i != 8 && (stamp[i] < '0' || stamp[i] > '9')) return std::nullopt;
  const auto field = [&](std::size_t at, std::size_t length) {
    int value = 0;
    std::from_chars(stamp.data() + at, stamp.data() + at + length, value);
    return value;
  };
  std::tm parts{};
  parts.tm_year = field(0, 4) - 1900;
  parts.tm_mon = field(4, 2) - 1;
  parts.tm_mday = field(6, 2);
  parts.tm_hour = field(9, 2);
  parts.tm_min = field(11, 2);
  parts.tm_sec = field(13, 2);
  parts.tm_isdst = -1;  // an older local name: whichever of summer or winter time held then
  const std::time_t time = utc ? timegm(&parts) : std::mktime(&parts);
  if (time == static_cast<std::time_t>(-1)) return std::nullopt;
  return time;
}

void mark_damage(const fs::path& save_file, const fs::path& aside) {
  const auto backups = list(save_file);
  std::ofstream out(damage_mark(save_file), std::ios::trunc);
  out << aside.filename().string() << '\n'
      << (backups.empty() ? std::string() : backups.front().filename().string()) << '\n';
  out.flush();
  if (!out)
    log::warning("cannot mark the damaged save beside " + quoted(save_file) +
                 "; the backups made before the damage are no longer kept apart");
}

std::optional<fs::path> pending_damage(const fs::path& save_file) {
  const auto damage = read_damage(save_file);
  if (!damage) return std::nullopt;
  return save_file.parent_path() / damage->aside;
}

void clear_damage(const fs::path& save_file) {
  std::error_code ec;
  fs::remove(damage_mark(save_file), ec);
  if (ec) log::warning("cannot remove the mark " + quoted(damage_mark(save_file)) + ": " + ec.message());
}

}  // namespace save_backups

}  // namespace engine
