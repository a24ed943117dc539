#include "platform/services/web_requests.hpp"

#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

// A browser page asks through the browser's own fetch instead (platform/web/).
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <atomic>
#include <cmath>

namespace engine {

std::shared_ptr<WebRequests> open_web_requests(WebRequestOptions options) {
  return std::make_shared<CurlWebRequests>(std::move(options));
}

struct CurlWebRequests::Job {
  std::shared_ptr<WebRequestOperation> operation;
  std::string url;
};

struct CurlWebRequests::Reply {
  std::shared_ptr<WebRequestOperation> operation;
  long status = 0;
  std::string body;
  std::string error;
};

namespace {

void InitialiseCurlOnce() {
  static const bool initialised = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)initialised;
}

struct Transfer {
  std::string body;
  std::size_t max_body = 0;
  bool too_large = false;
  const bool* stopping = nullptr;  // read under no lock: only ever goes from false to true
  std::mutex* mutex = nullptr;
};

// Returning fewer bytes than curl offered makes it abort. With the default cap of 65536, a body of
// 65000 bytes plus a chunk of 536 still fits, while a chunk of 537 is refused whole.
std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.max_body) {
    transfer.too_large = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// Ends a transfer early when the service shuts down, so that closing the game never waits for
// a slow server's time-out.
int AbortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::lock_guard lock(*transfer.mutex);
  return *transfer.stopping ? 1 : 0;
}

}  // namespace

CurlWebRequests::CurlWebRequests(WebRequestOptions options) : options_(std::move(options)) {
  InitialiseCurlOnce();
  worker_ = std::thread([this] { run_worker(); });
}

CurlWebRequests::~CurlWebRequests() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the worker cannot check the flag, miss the notification and then
    // sleep for ever, which would hang the join.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

std::shared_ptr<WebRequestOperation> CurlWebRequests::get(const std::string& url) {
  auto operation = std::make_shared<WebRequestOperation>(url);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::make_shared<Job>(Job{operation, url}));
  }
  wake_.notify_one();
  return operation;
}

void CurlWebRequests::deliver_completed() {
  std::vector<Reply> arrived;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the shared list and frees the lock before any operation completes, so code
    // run by a completion may call get() without deadlocking.
    arrived.swap(replies_);
  }
  for (auto& reply : arrived) reply.operation->complete(reply.status, std::move(reply.body), std::move(reply.error));
}

void CurlWebRequests::run_worker() {
  while (true) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping wins over queued work: requests still waiting are dropped and their operations
      // never complete.
      if (stopping_) return;
      job = queue_.front();
      queue_.pop_front();
    }

    Transfer transfer;
    transfer.max_body = options_.max_body_bytes;
    transfer.stopping = &stopping_;
    transfer.mutex = &mutex_;
    Reply reply{job->operation, 0, {}, {}};
    char curl_error[CURL_ERROR_SIZE] = {};

    CURL* curl = curl_easy_init();
    if (!curl) {
      reply.error = "the web request could not be set up";
    } else {
      // The floor of 1 ms matters because curl reads a time-out of 0 as no limit; 10 seconds
      // becomes 10000.
      const long timeout_ms = std::lround(std::max(0.001, options_.timeout_seconds) * 1000.0);
      curl_easy_setopt(curl, CURLOPT_URL, job->url.c_str());
      curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
      // Keeps curl from using signals for time-outs, which is unsuitable off the main thread.
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
      curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
      // Standard validation, stated rather than assumed: the chain to a trusted root and its
      // dates (VERIFYPEER), and the name the certificate was issued for (VERIFYHOST 2).
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
      if (!options_.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options_.ca_file.c_str());
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
      // Curl leaves progress callbacks off by default; without this the shutdown check would never
      // be called.
      curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
      curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
      curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curl_error);
      curl_easy_setopt(curl, CURLOPT_USERAGENT, "idle-channel/" IDLE_CHANNEL_VERSION);

      const CURLcode code = curl_easy_perform(curl);
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
      // Tested first because an oversized body also makes curl report a write error, which would
      // hide the real cause.
      if (transfer.too_large) {
        reply.error = "the reply is larger than " + std::to_string(options_.max_body_bytes) + " bytes";
      } else if (code != CURLE_OK) {
        reply.error = curl_error[0] ? curl_error : curl_easy_strerror(code);
      } else if (reply.status < 200 || reply.status >= 300) {
        reply.error = "HTTP status " + std::to_string(reply.status);
      }
      if (reply.error.empty()) reply.body = std::move(transfer.body);
      curl_easy_cleanup(curl);
    }

    std::lock_guard lock(mutex_);
    if (stopping_) return;
    replies_.push_back(std::move(reply));
  }
}

}  // namespace engine
#endif

namespace engine {

void provide_web_requests(World& world, std::shared_ptr<WebRequests> requests) {
  world.services().provide<WebRequests>(requests);
  // The pump holds only a weak reference, so it does not prolong the service's life.
  std::weak_ptr<WebRequests> weak = requests;
  world.add_service_pump(weak, [weak] {
    if (auto service = weak.lock()) service->deliver_completed();
  });
}

}  // namespace engine
