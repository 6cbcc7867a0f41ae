// A host for console tests: records what the console asks of it and answers
// polls from a queue.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/screen.h"
#include "host/host.h"

namespace qm {

class FakeHost : public Host {
 public:
  PointerPoll Poll(const Display&, bool pointer_visible) override {
    visible_at_poll.push_back(pointer_visible);
    PointerPoll poll;
    if (!polls.empty()) {
      poll = polls.front();
      polls.pop_front();
    }
    return poll;
  }
  void PauseSeconds(const Display&, int seconds) override { pauses.push_back(seconds); }
  void WaitForKey(const Display& display) override {
    ++key_waits;
    grid_at_key_wait = std::string(display.grid.begin(), display.grid.end());
  }
  void SetPointerVisible(bool visible) override { visible_at_wait.push_back(visible); }
  void SoundBell() override { ++bells; }
  void ResetPointer() override { ++resets; }
  void SetPointerRatio(int horizontal, int vertical) override {
    ratio_h = horizontal;
    ratio_v = vertical;
  }

  std::deque<PointerPoll> polls;
  std::vector<bool> visible_at_poll, visible_at_wait;  // at polls; at pauses and key waits
  std::vector<int> pauses;
  int key_waits = 0, bells = 0, resets = 0, ratio_h = 0, ratio_v = 0;
  std::string grid_at_key_wait;
};

// A console on a fake host, in graphics mode with the screens' colours:
// text colour 7 on the bright blue background.
class GraphicsConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console.SetGraphicsMode();
    console.SetTextColor(7);
    console.SetBackground(9);
  }
  const Display& display() const { return console.display(); }

  FakeHost host;
  Console console{host};
};

}  // namespace qm
