#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ardevo {

// The keys the answer box has seen go down and not come up again, and from that record
// whether a press is the server's auto-repeat. An X server repeats a held key as a release and
// a press with the same time stamp, one right after the other (with detectable auto-repeat, as
// presses with no release at all). Qt's own auto-repeat mark is a guess from its event queue:
// when the release is read before its press has arrived, the repeat looks like a new press.
class KeysDown {
public:
    // A key: its X key code, or, for an event that carries none, its Qt key code moved above
    // the key codes (see KeyOf in the answer box).
    using Key = std::uint32_t;

    // Whether a press of `key` at `time` is a repeat, without recording it. A time of 0 is no
    // time (an event made by a program, not read from the server): there the maker's own
    // auto-repeat mark, `markedRepeat`, tells a pair apart.
    bool IsRepeat(Key key, std::uint64_t time, bool markedRepeat) const;
    // Records a press and says whether it was a repeat.
    bool Press(Key key, std::uint64_t time, bool markedRepeat);
    void Release(Key key, std::uint64_t time);
    bool IsDown(Key key) const;
    // Forgets every key: while another window has the keyboard their releases go there.
    void Clear();

private:
    struct Released {
        Key key = 0;
        std::uint64_t time = 0;
    };

    std::vector<Key> down_;
    // The last key event when it was a release: only the very next press can pair with it.
    std::optional<Released> lastRelease_;
};

}  // namespace ardevo
