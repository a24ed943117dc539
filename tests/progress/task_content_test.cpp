// The task catalogue's content rules: a copy of the shipped content with a task that shares
// another's name, a task without a description, or a name or description without a text in the
// language tables is refused, naming the task and the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/shipped_languages.hpp"
#include "platform/content/content_check.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool Has(const std::vector<std::string>& errors, const std::string& text) {
  return std::any_of(errors.begin(), errors.end(),
                     [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

TEST(TaskContent, ATwinNameAMissingDescriptionAndAMissingTextAreRefused) {
  test::TempDir dir{"idle-channel-tasks"};
  fs::copy(IC_CONTENT_DIR, dir.path(), fs::copy_options::recursive);

  const fs::path catalogue = dir / "assets" / "TaskData.json";
  Json data = Json::parse(std::ifstream(catalogue));
  Json& tasks = data["tasksContainer"]["taskItems"];
  tasks[3]["taskName"] = tasks[1]["taskName"];
  tasks[4]["taskDescription"] = "";
  tasks[6]["taskDescription"] = "task.about.nothing";
  std::ofstream(catalogue) << data.dump(1);
  for (const std::string& code : test::ShippedLanguages()) {
    const fs::path file = dir / "i18n" / (std::string(code) + ".json");
    Json table = Json::parse(std::ifstream(file));
    table["terms"].erase("task.handyman");
    std::ofstream(file) << table.dump(1);
  }

  const auto errors = engine::check_content(dir.path());
  const std::string at = "TaskData.json: tasksContainer.taskItems";
  EXPECT_TRUE(Has(errors, at + "[3].taskName: \"Ad Curious\" is also the name of task 1"));
  EXPECT_TRUE(Has(errors, at + "[4].taskDescription: a task needs a description"));
  EXPECT_TRUE(Has(errors, at + "[6].taskDescription: no text for \"task.about.nothing\" in en.json"));
  EXPECT_TRUE(Has(errors, at + "[0].taskName: no text for \"task.handyman\" in en.json"));
}

}  // namespace
