#pragma once
// A headless run's economy, sampled for the balance report (tools/balance/report.py): every
// few seconds of the run's clock one CSV line with the map, the four balances, the cheapest
// item level still open on this map, the next map's price and whether its levels are done,
// the dollars and gold earned and spent so far, and what the piggy bank holds and has paid into
// the gold so far (which tells its share of the gold earned from the tasks'). The totals are
// followed frame by frame, so a purchase between two samples is still counted.

#include <filesystem>
#include <fstream>
#include <string>

namespace app {

class BalanceTrace {
 public:
  // Throws std::runtime_error when the file cannot be written.
  BalanceTrace(const std::filesystem::path& file, double every_seconds);

  // After each frame, with the run's clock at the frame's end.
  void after_frame(double clock);
  // At the end of the run: whether every line reached the file; when one did not, `why` says so.
  bool finish(std::string& why);

 private:
  void write_sample(double clock);

  std::filesystem::path file_;
  std::ofstream out_;
  double every_;
  double next_sample_ = 0;
  const void* followed_ = nullptr;  // the currency manager whose changes the totals count
  bool seen_balances_ = false;
  float dollars_ = 0, gold_ = 0;
  double dollars_earned_ = 0, dollars_spent_ = 0, gold_earned_ = 0, gold_spent_ = 0;
  float piggy_bank_ = 0;  // the bank's content last frame: a drop is what emptying it paid out
  double gold_from_piggy_bank_ = 0;
};

}  // namespace app
