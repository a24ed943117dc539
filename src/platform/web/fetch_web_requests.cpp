// Web requests in a page: the browser's own fetch, which checks the server's certificate
// against the browser's roots, bounded by the options' time-out. The reply comes back on the
// page's event loop, between frames; it is handed to its operation on the next frame, as the
// desktop's worker thread hands its replies over.
#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/services/web_requests.hpp"

namespace engine {
namespace {

struct Reply {
  std::shared_ptr<WebRequestOperation> operation;
  long status = 0;
  std::string body;
  std::string error;
};

// Shared with the requests in flight, which may end after the service is gone.
struct Inbox {
  std::vector<Reply> replies;
};

struct InFlight {
  std::weak_ptr<Inbox> inbox;
  std::shared_ptr<WebRequestOperation> operation;
  std::size_t max_body = 0;
};

void arrived(emscripten_fetch_t* fetch) {
  std::unique_ptr<InFlight> request(static_cast<InFlight*>(fetch->userData));
  Reply reply{request->operation, static_cast<long>(fetch->status), {}, {}};
  const auto size = static_cast<std::size_t>(fetch->numBytes);
  if (fetch->status == 0) {
    reply.error = "no reply (the network, the certificate or the time-out stopped it)";
  } else if (reply.status < 200 || reply.status >= 300) {
    reply.error = "HTTP status " + std::to_string(reply.status);
  } else if (size > request->max_body) {
    reply.error = "the reply is larger than " + std::to_string(request->max_body) + " bytes";
  } else {
    reply.body.assign(fetch->data, size);
  }
  emscripten_fetch_close(fetch);
  if (auto inbox = request->inbox.lock()) inbox->replies.push_back(std::move(reply));
}

class FetchWebRequests final : public WebRequests {
 public:
  explicit FetchWebRequests(WebRequestOptions options) : options_(std::move(options)) {}

  std::shared_ptr<WebRequestOperation> get(const std::string& url) override {
    auto operation = std::make_shared<WebRequestOperation>(url);
    if (url.rfind("https://", 0) != 0) {
      inbox_->replies.push_back({operation, 0, {}, "only https addresses are asked"});
      return operation;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs =
        static_cast<unsigned long>(std::lround(std::max(0.001, options_.timeout_seconds) * 1000.0));
    attributes.userData = new InFlight{inbox_, operation, options_.max_body_bytes};
    attributes.onsuccess = arrived;
    attributes.onerror = arrived;
    emscripten_fetch(&attributes, url.c_str());
    return operation;
  }

  void deliver_completed() override {
    std::vector<Reply> replies = std::move(inbox_->replies);
    inbox_->replies.clear();
    for (auto& reply : replies) reply.operation->complete(reply.status, std::move(reply.body), std::move(reply.error));
  }

 private:
  WebRequestOptions options_;
  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
};

}  // namespace

std::shared_ptr<WebRequests> open_web_requests(WebRequestOptions options) {
  return std::make_shared<FetchWebRequests>(std::move(options));
}

}  // namespace engine
