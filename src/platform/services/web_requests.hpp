#pragma once
// Web requests: an HTTPS GET whose reply arrives as an asynchronous operation that a routine can
// wait for. The transfer runs on a worker thread of the service's own, so a slow or silent
// server never holds up a frame; the reply is handed over on the main thread, in the frame
// after it arrived (the world pumps the service before routines resume).
//
// Every request validates the server's certificate the standard way (chain of trust to a
// trusted root, validity period, host name) and is bounded by a time-out: a server that never
// answers ends as a failed request, never as a request that waits for ever.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/async_operation.hpp"

namespace engine {

class World;

// One GET: done once the reply (or the failure) has been handed over.
class WebRequestOperation final : public AsyncOperation {
 public:
  explicit WebRequestOperation(std::string url) : url_(std::move(url)) {}
  const std::string& url() const { return url_; }
  // The HTTP status of the reply; 0 when no reply came (refused, timed out, bad certificate).
  long status() const { return status_; }
  const std::string& body() const { return body_; }
  // Empty when the request succeeded; otherwise what went wrong, for the log.
  const std::string& error() const { return error_; }
  bool succeeded() const { return is_done() && error_.empty(); }

  // Ends the operation; the service calls it once, on the main thread.
  void complete(long status, std::string body, std::string error) {
    status_ = status;
    body_ = std::move(body);
    error_ = std::move(error);
    finish();
  }

 private:
  std::string url_;
  long status_ = 0;
  std::string body_;
  std::string error_;
};

class WebRequests {
 public:
  virtual ~WebRequests() = default;
  virtual std::shared_ptr<WebRequestOperation> get(const std::string& url) = 0;
  // Hands the replies that have arrived to their operations. Main thread only; the world calls
  // it every frame for the provided service (see provide_web_requests).
  virtual void deliver_completed() = 0;
};

struct WebRequestOptions {
  // A file of trusted root certificates instead of the system's (a test authority).
  std::string ca_file;
  // The longest one request may take, connection included.
  double timeout_seconds = 10;
  // Replies larger than this are cut off and fail: a time service answers in a few hundred bytes.
  std::size_t max_body_bytes = 64 * 1024;
};

// The real thing, with libcurl.
class CurlWebRequests final : public WebRequests {
 public:
  explicit CurlWebRequests(WebRequestOptions options = {});
  ~CurlWebRequests() override;
  CurlWebRequests(const CurlWebRequests&) = delete;
  CurlWebRequests& operator=(const CurlWebRequests&) = delete;

  std::shared_ptr<WebRequestOperation> get(const std::string& url) override;
  void deliver_completed() override;

 private:
  struct Job;
  struct Reply;
  void run_worker();

  WebRequestOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::vector<Reply> replies_;
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once everything it uses exists
};

// The platform's own HTTPS: libcurl on the desktop, the browser's fetch in a page (there only
// the time-out of the options applies: the browser checks certificates against its own roots).
std::shared_ptr<WebRequests> open_web_requests(WebRequestOptions options = {});

// Provides `requests` as the world's WebRequests and has the world deliver its replies at
// every frame while the service is provided.
void provide_web_requests(World& world, std::shared_ptr<WebRequests> requests);

}  // namespace engine
