// Texts by term in the current language, with English and then the key as fallbacks.

#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
