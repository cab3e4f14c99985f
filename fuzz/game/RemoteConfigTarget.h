// The fuzz body of the remote configuration document (game/net/RemoteConfig): shared by the
// libFuzzer entry and the corpus replay of `make test`.
#pragma once
#include <cstddef>
#include <cstdint>

namespace gamefuzz {
// Any text: a document or a refusal with a reason; what is kept holds to the document's limits.
void RemoteConfigDocument(const std::uint8_t* data, std::size_t size);
}  // namespace gamefuzz
