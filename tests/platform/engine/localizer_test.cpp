// Texts by term in the current language, with English and then the key as fallbacks.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/content/content_error.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/localized_text.hpp"
#include "support/temp_dir.hpp"

namespace {

// Runs a Localizer over temporary folders that hold one JSON table per language, and checks which
// words reach the texts on screen. Each test writes its tables before it constructs the Localizer
// with that folder. The first two tests then provide it to a World as a service, so that a
// LocalizedText can look up its term and fill the Text on the same object. A language change
// reaches the shown texts through the subscriptions in languageChanged.
void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(Localizer, SwitchesLanguagesFallsBackAndUpdatesShownTexts) {
  test::TempDir dir;
  write(dir / "en.json", R"({ "code": "en", "name": "English", "terms": { "hello": "Hello", "only.en": "Only" } })");
  // The Spanish table leaves out only.en, which the check of the English fallback below depends
  // on.
  write(dir / "es.json", R"({ "code": "es", "name": "Español", "terms": { "hello": "Hola" } })");
  auto localizer = std::make_shared<engine::Localizer>(dir.path());
  EXPECT_EQ(localizer->current(), "en");
  ASSERT_EQ(localizer->languages().size(), 2u);

  engine::World world;
  world.services().provide(localizer);
  auto& label = world.create_object("Label");
  auto& text = label.add_component<engine::Text>();
  label.add_component<engine::LocalizedText>().term = "hello";
  // The term was assigned after the component had been added, so the text is filled by an explicit
  // refresh().
  label.get_component<engine::LocalizedText>()->refresh();
  EXPECT_EQ(text.text, "Hello");

  EXPECT_TRUE(localizer->set_language("es"));
  EXPECT_EQ(text.text, "Hola") << "shown texts follow the change";
  EXPECT_EQ(localizer->get("only.en"), "Only") << "a missing translation falls back to English";
  EXPECT_EQ(localizer->get("nowhere"), "nowhere");
  // There is no fr.json in the folder: the request is refused and the language stays at es.
  EXPECT_FALSE(localizer->set_language("fr"));
  EXPECT_EQ(localizer->current(), "es");
}

// A text listens only while it is shown: a hidden one keeps its words until it shows again, and
// a destroyed one is never called again (its subscription ends with it).
TEST(Localizer, OnlyShownTextsFollowAChangeAndARemovedTextIsForgotten) {
  test::TempDir dir;
  write(dir / "en.json", R"({ "code": "en", "name": "English", "terms": { "hello": "Hello" } })");
  write(dir / "es.json", R"({ "code": "es", "name": "Español", "terms": { "hello": "Hola" } })");
  auto localizer = std::make_shared<engine::Localizer>(dir.path());
  engine::World world;
  world.services().provide(localizer);
  auto& label = world.create_object("Label");
  auto& text = label.add_component<engine::Text>();
  auto& localized = label.add_component<engine::LocalizedText>();
  localized.term = "hello";
  localized.refresh();
  EXPECT_EQ(text.text, "Hello");
  EXPECT_EQ(localizer->languageChanged.size(), 1u);

  label.set_active(false);
  EXPECT_EQ(localizer->languageChanged.size(), 0u);
  localizer->set_language("es");
  EXPECT_EQ(text.text, "Hello") << "a hidden text does not listen";
  // No refresh() here: showing the object must by itself subscribe the text again and look the
  // term up in the current language.
  label.set_active(true);
  EXPECT_EQ(text.text, "Hola") << "and catches up when it shows";

  label.destroy();
  // The step lets the destruction complete before the listeners are counted.
  world.step(0.1f);
  EXPECT_EQ(localizer->languageChanged.size(), 0u);
  localizer->set_language("en");  // would reach the removed text if it still listened
}

TEST(Localizer, BrokenTablesNameTheirFile) {
  test::TempDir dir;
  // The term holds a number where a text belongs, so the constructor itself has to throw.
  write(dir / "en.json", R"({ "code": "en", "terms": { "hello": 5 } })");
  try {
    engine::Localizer localizer(dir.path());
    FAIL() << "a broken table was accepted";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("en.json: terms.hello: expected a text"), std::string::npos) << e.what();
  }
}

// A plural term takes its form from the count by its table's rule: English one for 1 only,
// French one for 0 and 1 (and what lies between); a term missing in French falls back to the
// English forms under the English rule.
TEST(Localizer, APluralTermTakesTheFormOfItsCountByEachLanguagesRule) {
  test::TempDir dir;
  write(dir / "en.json", R"({ "code": "en", "name": "English", "plural": "one_is_1", "terms": {
    "levels": { "one": "{n} level", "other": "{n} levels" },
    "ads": { "one": "{n} ad", "other": "{n} ads" }, "plain": "Plain" } })");
  write(dir / "fr.json", R"({ "code": "fr", "name": "Français", "plural": "one_below_2", "terms": {
    "levels": { "one": "{n} niveau", "other": "{n} niveaux" }, "plain": "Simple" } })");
  engine::Localizer localizer(dir.path());
  const struct {
    const char* language;
    const char* term;
    double count;
    const char* form;
  } cases[] = {
      {"en", "levels", 1, "{n} level"},    {"en", "levels", 0, "{n} levels"},  {"en", "levels", 1.5, "{n} levels"},
      {"en", "levels", 2, "{n} levels"},   {"fr", "levels", 0, "{n} niveau"},  {"fr", "levels", 1, "{n} niveau"},
      {"fr", "levels", 1.5, "{n} niveau"}, {"fr", "levels", 2, "{n} niveaux"}, {"fr", "levels", 1000, "{n} niveaux"},
      {"fr", "ads", 0, "{n} ads"},         {"fr", "ads", 1, "{n} ad"},         {"fr", "plain", 1, "Simple"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.term + " " + std::to_string(c.count));
    localizer.set_language(c.language);
    EXPECT_EQ(localizer.get(c.term, c.count), c.form);
  }
  EXPECT_EQ(localizer.get("levels"), "{n} niveaux") << "without a count, the other form";
}

TEST(Localizer, ABrokenPluralTermOrRuleNamesItsFile) {
  const struct {
    const char* table;
    const char* message;
  } cases[] = {
      {R"({ "code": "en", "terms": { "levels": { "one": "a level" } } })",
       "en.json: terms.levels: a plural term needs both \"one\" and \"other\""},
      {R"({ "code": "en", "terms": { "levels": { "one": "a", "other": "b", "few": "c" } } })",
       "en.json: terms.levels.few: expected the texts \"one\" and \"other\""},
      {R"({ "code": "en", "plural": "slavic", "terms": {} })", "en.json: plural: expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    test::TempDir dir;
    write(dir / "en.json", c.table);
    try {
      engine::Localizer localizer(dir.path());
      ADD_FAILURE() << "a broken table was accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The first run's language from the system's locale: LC_ALL, then LC_MESSAGES, then LANG, as
// the C library reads them; a locale the game has no table for leaves it in English.
TEST(Localizer, TheSystemLocaleGivesTheFirstRunsLanguage) {
  test::TempDir dir;
  for (const char* code : {"en", "es", "fr"})
    write(dir / (std::string(code) + ".json"), std::string(R"({ "code": ")") + code + R"(", "terms": {} })");
  engine::Localizer localizer(dir.path());
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* language;
  } cases[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", "fr"},
      {nullptr, nullptr, "es_MX", "es"},
      {nullptr, nullptr, "fr", "fr"},
      {nullptr, nullptr, "fr_BE@euro", "fr"},
      {nullptr, nullptr, "FR_fr.utf8", "fr"},
      {nullptr, "es_ES.UTF-8", "fr_FR.UTF-8", "es"},
      {"fr_CA.UTF-8", "es_ES.UTF-8", "en_GB.UTF-8", "fr"},
      {"", "", "es_ES.UTF-8", "es"},
      {"de_DE.UTF-8", nullptr, "fr_FR.UTF-8", "en"},
      {nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, "POSIX", "en"},
      {nullptr, nullptr, "pt_BR.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lc_messages ? c.lc_messages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    const std::map<std::string, const char*> environment = {
        {"LC_ALL", c.lc_all}, {"LC_MESSAGES", c.lc_messages}, {"LANG", c.lang}};
    const std::string locale = engine::Localizer::locale_of_environment([&](const char* name) -> const char* {
      auto it = environment.find(name);
      return it == environment.end() ? nullptr : it->second;
    });
    localizer.set_system_language(localizer.language_of_locale(locale));
    EXPECT_EQ(localizer.system_language(), c.language);
  }
}

}  // namespace
