/*
 * Builds and parses the text payloads of change notifications. The short form is "<uid> <seq>";
 * the long form adds the origin and the base64 of the wire-encoded changes. encode falls back to
 * the short form when the long one would exceed kMaxPayload. decode accepts either form, attaches
 * changes only for the long one, and returns none for anything malformed.
 */
#include "platform/cloud/server/change_notice.h"

#include <openssl/evp.h>

#include <charconv>

#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::server {
namespace {

// PostgreSQL refuses payloads of 8000 bytes or more.
constexpr std::size_t kMaxPayload = 7900;

// Parses a leading decimal integer and advances `rest` past it. Given "42 7", it returns 42 and
// leaves " 7". With no digits or on overflow it returns none and leaves `rest` unchanged.
std::optional<std::int64_t> numberAt(std::string_view& rest) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end == rest.data()) {
    return std::nullopt;
  }
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return value;
}

}  // namespace

// "<uid> <seq>", or "<uid> <seq> <origin> <base64 of the encoded changes>".
std::string ChangeNotice::encode(const std::string& uid, std::int64_t seq, std::int64_t origin,
                                 const std::vector<backend::DocumentChange>& changes) {
  // decode takes everything before the first space as the uid, so this form round-trips only for
  // uids without spaces.
  std::string payload = uid + " " + std::to_string(seq);
  channels::List list;
  for (const auto& change : changes) {
    list.push_back(wire::toValue(change));
  }
  const auto bytes = wire::encodeMessage(channels::Map{{"changes", std::move(list)}});
  const std::string head = payload + " " + std::to_string(origin) + " ";
  // Base64 takes 4 characters per 3 bytes, rounded up: 100 bytes become 136 characters. If the
  // head plus that exceeds kMaxPayload, only the short form goes out and listeners read the change
  // log.
  if (head.size() + (bytes.size() + 2) / 3 * 4 > kMaxPayload) {
    return payload;
  }
  // The extra byte is for the NUL that EVP_EncodeBlock writes. Its returned length excludes the
  // NUL, so the resize drops it.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                     static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(length));
  return head + text;
}

std::optional<ChangeNotice> ChangeNotice::decode(std::string_view payload) {
  const auto space = payload.find(' ');
  // No space, or a space first (an empty uid), is no notice.
  if (space == std::string_view::npos || space == 0) {
    return std::nullopt;
  }
  ChangeNotice notice;
  notice.uid = std::string(payload.substr(0, space));
  std::string_view rest = payload.substr(space + 1);
  const auto seq = numberAt(rest);
  if (!seq) {
    return std::nullopt;
  }
  notice.seq = *seq;
  if (rest.empty()) {
    return notice;
  }
  if (rest.front() != ' ') {
    return std::nullopt;
  }
  rest.remove_prefix(1);
  const auto origin = numberAt(rest);
  // After the origin come one space and base64 whose length is a multiple of 4: " QUJD" passes
  // with 4 characters.
  if (!origin || rest.size() < 2 || rest.front() != ' ' || (rest.size() - 1) % 4 != 0) {
    return std::nullopt;
  }
  rest.remove_prefix(1);
  channels::Bytes bytes(rest.size() / 4 * 3);
  const int length =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(rest.data()),
                      static_cast<int>(rest.size()));
  // Negative means the text holds characters that are not base64.
  if (length < 0) {
    return std::nullopt;
  }
  // EVP_DecodeBlock keeps the padding's zero bytes.
  const std::size_t padding = static_cast<std::size_t>(rest.ends_with("==")  ? 2
                                                       : rest.ends_with('=') ? 1
                                                                             : 0);
  // "QQ==" decodes to a length of 3, minus 2 for padding, which leaves 1 byte.
  bytes.resize(static_cast<std::size_t>(length) - padding);
  try {
    std::vector<LoggedChange> changes;
    const channels::Map message = wire::decodeMessage(bytes);
    for (const auto& change : wire::listField(message, "changes")) {
      // Every change of the notice carries the notice's seq and origin.
      changes.push_back(LoggedChange{notice.seq, *origin, wire::changeFrom(change)});
    }
    notice.changes = std::move(changes);
  } catch (const std::exception&) {
    // Any failure to decode rejects the whole payload, so no notice carries a partial list of
    // changes.
    return std::nullopt;
  }
  return notice;
}

}  // namespace jw::cloud::server
