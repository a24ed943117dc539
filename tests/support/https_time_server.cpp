/*
 * Runs a Python HTTPS server as a child process and talks to it over two pipes. The constructor
 * checks for the programs, forks, and waits for one line of JSON with the ports and the
 * certificate path. The child's input pipe then stays open as its lifeline until the destructor
 * closes it and collects the process.
 */
#include "support/https_time_server.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace test {

namespace {

bool Installed(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

HttpsTimeServer::HttpsTimeServer() {
  for (const char* program : {"python3", "openssl"}) {
    if (!Installed(program)) {
      why_ = std::string(program) + " is not installed (scripts/install-deps.sh installs it)";
      return;
    }
  }
  folder_ = std::make_unique<TempDir>("idle-channel-https");
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    ADD_FAILURE() << "no pipes for the time server";
    return;
  }
  const std::string script = std::string(IC_TEST_SUPPORT_DIR) + "/https_time_server.py";
  const std::string folder = folder_->path().string();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    // The child must drop its own copy of in[1]; holding it would keep its input open after the
    // parent closes the other end.
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    execlp("python3", "python3", script.c_str(), folder.c_str(), static_cast<char*>(nullptr));
    // Reached only if execlp fails. _exit skips the exit handlers and buffered output inherited
    // from the test process.
    _exit(127);
  }
  // With the parent's copy of out[1] closed, read returns 0 once the child is gone, which ends the
  // wait early.
  close(in[0]);
  close(out[1]);
  to_server_ = in[1];

  // One line with the ports once the certificates are made (a few seconds at most).
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{out[0], POLLIN, 0};
    // The 200 ms limit brings the loop back to check the deadline; a timeout or an interrupted
    // poll just tries again.
    if (poll(&ready, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  try {
    const auto ports = nlohmann::json::parse(line.substr(0, line.find('\n')));
    trusted_ = ports.at("trusted").get<int>();
    wrong_host_ = ports.at("wrong_host").get<int>();
    untrusted_ = ports.at("untrusted").get<int>();
    ca_file_ = ports.at("ca").get<std::string>();
    // Set last, so a missing field leaves the server unavailable. An empty line, after a timeout
    // or an early exit, fails to parse and also ends in the catch.
    running_ = true;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "the local HTTPS time server did not start: \"" << line << "\" (" << e.what() << ")";
  }
}

HttpsTimeServer::~HttpsTimeServer() {
  if (to_server_ >= 0) close(to_server_);  // the server ends when its input closes
  if (pid_ > 0) {
    // Up to 50 waits of 20 ms give the child about one second to leave by itself; after that it is
    // killed and reaped.
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      usleep(20'000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace test
