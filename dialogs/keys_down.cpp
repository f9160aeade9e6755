#include "dialogs/keys_down.h"

#include <algorithm>

namespace ardevo {

bool KeysDown::IsRepeat(Key key, std::uint64_t time, bool markedRepeat) const {
    // Down and never released: a repeat however the server delivers it.
    if (IsDown(key))
        return true;
    if (!lastRelease_ || lastRelease_->key != key)
        return false;
    if (time == 0 || lastRelease_->time == 0)
        return markedRepeat;
    // A person cannot let go of a key and press it again within one millisecond.
    return lastRelease_->time == time;
}

bool KeysDown::Press(Key key, std::uint64_t time, bool markedRepeat) {
    const bool repeat = IsRepeat(key, time, markedRepeat);
    if (!IsDown(key))
        down_.push_back(key);
    lastRelease_.reset();
    return repeat;
}

void KeysDown::Release(Key key, std::uint64_t time) {
    std::erase(down_, key);
    lastRelease_ = Released{key, time};
}

bool KeysDown::IsDown(Key key) const {
    return std::ranges::find(down_, key) != down_.end();
}

void KeysDown::Clear() {
    down_.clear();
    lastRelease_.reset();
}

}  // namespace ardevo
