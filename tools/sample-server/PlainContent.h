#pragma once
// A reply body that goes out as it is. Given plainly, the HTTP library would
// compress every text reply, with Brotli at its highest quality when the
// client accepts it, which on loopback costs many times the transfer it
// saves; a body of known length from a provider is sent uncompressed. The
// sample server and the loopback test server both answer this way.

#include <httplib.h>

#include <cstddef>
#include <memory>
#include <string>

inline void setPlainContent(httplib::Response& response, std::string body, const std::string& contentType) {
  if (body.empty()) {
    response.set_content(body, contentType);
    return;
  }
  auto shared = std::make_shared<const std::string>(std::move(body));
  response.set_content_provider(shared->size(), contentType,
                                [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  return sink.write(shared->data() + offset, length);
                                });
}
