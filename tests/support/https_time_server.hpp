#pragma once
// A local HTTPS time service for the web clock's tests (https_time_server.py beside this file):
// a test certificate authority made with openssl, one port whose certificate it trusts, one
// whose certificate names another host, one whose certificate signs itself. Nothing leaves
// the machine.
//
//   test::HttpsTimeServer server;
//   if (!server.available()) GTEST_SKIP() << server.why_unavailable();
//   server.url(server.trusted_port(), "/time?datetime=...")

#include <memory>
#include <string>

#include "support/temp_dir.hpp"

namespace test {

class HttpsTimeServer {
 public:
  // Starts the server; fails the test if python3 and openssl are there but the server is not.
  HttpsTimeServer();
  ~HttpsTimeServer();
  HttpsTimeServer(const HttpsTimeServer&) = delete;
  HttpsTimeServer& operator=(const HttpsTimeServer&) = delete;

  // False only when python3 or openssl is not installed.
  bool available() const { return running_; }
  const std::string& why_unavailable() const { return why_; }

  int trusted_port() const { return trusted_; }
  int wrong_host_port() const { return wrong_host_; }
  int untrusted_port() const { return untrusted_; }
  // The test authority's certificate, for the client.
  const std::string& ca_file() const { return ca_file_; }
  static std::string url(int port, const std::string& path) {
    return "https://localhost:" + std::to_string(port) + path;
  }

 private:
  std::unique_ptr<TempDir> folder_;
  bool running_ = false;
  std::string why_;
  int pid_ = -1;
  int to_server_ = -1;
  int trusted_ = 0, wrong_host_ = 0, untrusted_ = 0;
  std::string ca_file_;
};

}  // namespace test
