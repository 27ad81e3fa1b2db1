/*
 * Logs an exception that escapes a sequence's body, without rethrowing it.
 */
#include "engine/sequence/Sequence.h"

#include "engine/core/Log.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    Debug::LogError("A timed sequence ended with an exception");
}

}  // namespace engine
