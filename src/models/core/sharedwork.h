#pragma once
// Independent pieces of work shared among the processor's cores.

#include <cstddef>
#include <functional>

namespace sunwarden {

// Runs work(i) for every i from 0 to count - 1: on this thread and, when
// there are at least twice minimumEach pieces, on up to three more, each
// taking a run of consecutive pieces. The work must touch nothing another
// piece touches. Returns once every piece has run; a piece's exception is
// thrown again here. When no other thread can be started, this thread runs
// their pieces itself.
void shareWork(std::size_t count, std::size_t minimumEach, const std::function<void(std::size_t)> &work);

}  // namespace sunwarden
