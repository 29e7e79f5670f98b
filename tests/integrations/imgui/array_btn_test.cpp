// kiv::imgui::ArrayBtn inside a real ImGui context without a renderer: the frames are ImGui's
// own (NewFrame, Begin, End, Render), the input is what a platform backend writes into ImGuiIO,
// and the texture is a mirror in memory that logs what it was given.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "imgui.h"
#include "integrations/imgui/array_btn.h"

namespace kiv {}
using namespace kiv;

namespace {

// Keeps what the control showed, as a renderer's texture would, and logs every call.
class MirrorTexture : public kiv::imgui::Texture {
 public:
  struct Log {
    std::vector<TRect> allocations;  // {0, 0, width, height}
    std::vector<TRect> updates;
    Bitmap pixels;
  };
  explicit MirrorTexture(Log& log) : log_(log) {}
  void Allocate(std::int32_t width, std::int32_t height) override {
    log_.allocations.push_back({0, 0, width, height});
    log_.pixels = Bitmap(width, height, 0x00123456, PixelOrder::Rgb);
  }
  void Update(const Bitmap& pixels, const TRect& area) override {
    log_.updates.push_back(area);
    for (std::int32_t y = area.Top; y < area.Bottom; ++y)
      for (std::int32_t x = area.Left; x < area.Right; ++x)
        log_.pixels.Row(y)[x] = pixels.Row(y)[x];
  }
  ImTextureID Id() const override { return reinterpret_cast<ImTextureID>(std::uintptr_t(7)); }

 private:
  Log& log_;
};

// ImGui's key indices for the keys the widget reads; any numbers below 512 do.
enum Keys { kRight = 1, kSpace = 2 };

// One ImGui context, one window at (0, 0) with the control at the window's top-left (no padding)
// and an ImGui button below it.
class ImGuiArrayBtn : public ::testing::Test {
 protected:
  ImGuiArrayBtn() {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(400, 300);
    io.DeltaTime = 1.0f / 60;
    io.KeyMap[ImGuiKey_RightArrow] = kRight;
    io.KeyMap[ImGuiKey_Space] = kSpace;
    unsigned char* atlas = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&atlas, &w, &h);
    state_ = std::make_unique<kiv::imgui::ArrayBtnState>(std::make_unique<MirrorTexture>(log_));
    // The control's default grid: 2 x 2 cells of 40 x 30, 5 apart, inside a border of 10.
    Control().onBtnChange = [this](TObject*, Byte n, TBtnStatus s, TMouseButton b) {
      events_ += std::to_string(n) + (s == stDown ? " down" : " up") +
                 (b == mbLeft    ? " left"
                  : b == mbRight ? " right"
                                 : " middle") +
                 "; ";
    };
  }
  ~ImGuiArrayBtn() override {
    state_.reset();
    ImGui::DestroyContext(context_);
  }

  TKivArrayBtn& Control() { return state_->Control(); }

  // One frame with the pointer at (x, y) of the window (outside it: -1, -1) and the buttons held
  // as given; returns what ArrayBtn returned.
  bool Frame(float x, float y, bool left = false, bool right = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = x < 0 ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(x, y);
    io.MouseDown[0] = left;
    io.MouseDown[1] = right;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 300));
    ImGui::SetNextWindowCollapsed(collapsed_);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // Only a window with a title bar collapses.
    ImGui::Begin("w", nullptr,
                 collapsed_ ? ImGuiWindowFlags_NoMove
                            : ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::PopStyleVar();
    bool changed = false;
    try {
      changed = kiv::imgui::ArrayBtn("grid", *state_);
    } catch (...) {
      ImGui::End();
      ImGui::Render();
      throw;
    }
    button_clicked_ = ImGui::Button("imgui button", ImVec2(100, 20));
    button_hovered_ = ImGui::IsItemHovered();
    cursor_ = ImGui::GetMouseCursor();
    ImGui::End();
    ImGui::Render();
    return changed;
  }
  void Key(int index, bool down) { ImGui::GetIO().KeysDown[index] = down; }

  // Whether the texture shows exactly the host's pixels.
  bool MirrorMatches() {
    const Bitmap& p = state_->Host().Pixels();
    if (p.Width() != log_.pixels.Width() || p.Height() != log_.pixels.Height()) return false;
    for (std::int32_t y = 0; y < p.Height(); ++y)
      for (std::int32_t x = 0; x < p.Width(); ++x)
        if (p.Row(y)[x] != log_.pixels.Row(y)[x]) return false;
    return true;
  }

  ImGuiContext* context_;
  MirrorTexture::Log log_;
  std::unique_ptr<kiv::imgui::ArrayBtnState> state_;
  std::string events_;
  bool collapsed_ = false;
  bool button_clicked_ = false;
  bool button_hovered_ = false;
  ImGuiMouseCursor cursor_ = ImGuiMouseCursor_Arrow;
};

// The grid's cell 0 lies at (10, 10) to (50, 40), cell 1 at (55, 10); the ImGui button at
// (0, 89), below the control of 105 x 85 and ImGui's item spacing of 4.
constexpr float kCell0X = 30, kCell0Y = 25, kCell1X = 75, kButtonY = 89;

TEST_F(ImGuiArrayBtn, TheTextureTakesOnlyTheAreasThatChanged) {
  Frame(-1, -1);
  ASSERT_EQ(log_.allocations, (std::vector<TRect>{{0, 0, 105, 85}}));
  ASSERT_EQ(log_.updates, (std::vector<TRect>{{0, 0, 105, 85}}));
  EXPECT_TRUE(MirrorMatches());

  log_.updates.clear();
  Frame(-1, -1);
  EXPECT_EQ(log_.updates, std::vector<TRect>{}) << "nothing changed, nothing is uploaded";

  // Each frame of a crossing move uploads the cells it drew and nothing else, and the frame
  // after it, with the pointer still, uploads nothing.
  const struct {
    float x;
    std::vector<TRect> uploaded;
  } frames[] = {{kCell0X, {{10, 10, 50, 40}}},
                {kCell0X, {}},
                {kCell1X, {{10, 10, 50, 40}, {55, 10, 95, 40}}},
                {kCell1X, {}}};
  for (const auto& f : frames) {
    log_.updates.clear();
    Frame(f.x, kCell0Y);
    EXPECT_EQ(log_.updates, f.uploaded) << "the pointer at " << f.x;
    EXPECT_TRUE(MirrorMatches()) << "the pointer at " << f.x;
  }
  EXPECT_EQ(log_.allocations.size(), 1u);
}

TEST_F(ImGuiArrayBtn, HoverHandCursorAndLeave) {
  Frame(-1, -1);
  Frame(kCell0X, kCell0Y);
  EXPECT_EQ(Control().HotBtn(), 0);
  EXPECT_EQ(cursor_, ImGuiMouseCursor_Hand);
  Frame(kCell1X, kCell0Y);
  EXPECT_EQ(Control().HotBtn(), 1);
  Frame(5, 5);  // the control's border: no cell, the arrow
  EXPECT_EQ(Control().HotBtn(), NoBtn);
  EXPECT_EQ(cursor_, ImGuiMouseCursor_Arrow);
  Frame(kCell0X, kCell0Y);
  Frame(200, 200);  // off the item, in the window: the control hears the pointer leave
  EXPECT_EQ(Control().HotBtn(), NoBtn);
  EXPECT_TRUE(MirrorMatches());
}

// A left press holds the pointer for the control until its release, wherever it goes; the other
// buttons do not, and ImGui's own button beside it is not hovered meanwhile.
TEST_F(ImGuiArrayBtn, TheLeftPressCapturesTheOthersDoNot) {
  Control().SetBtnMode(0, bmPush);
  Control().SetBtnMode(1, bmPush);
  Frame(-1, -1);
  Frame(kCell0X, kCell0Y);
  EXPECT_TRUE(Frame(kCell0X, kCell0Y, true));
  Frame(50, kButtonY + 10, true);  // over the ImGui button, the left still held
  EXPECT_FALSE(button_hovered_);
  EXPECT_EQ(Control().GetBtnStatus(0), stDown);
  EXPECT_TRUE(Frame(50, kButtonY + 10));  // released over the button: the cell goes up
  EXPECT_FALSE(button_clicked_);
  EXPECT_EQ(Control().GetBtnStatus(0), stFlat);
  EXPECT_EQ(events_, "0 down left; 0 up left; ");

  // Released off the window, where ImGui knows no pointer position: the release still comes.
  events_.clear();
  Frame(kCell0X, kCell0Y);
  Frame(kCell0X, kCell0Y, true);
  Frame(-1, -1, true);
  Frame(-1, -1);
  EXPECT_EQ(events_, "0 down left; 0 up left; ");
  Frame(50, kButtonY + 10);
  EXPECT_TRUE(button_hovered_);

  events_.clear();
  Frame(kCell1X, kCell0Y);
  Frame(kCell1X, kCell0Y, false, true);
  Frame(200, 200, false, true);  // the right button leaves the item held: no capture
  Frame(200, 200);
  EXPECT_EQ(events_, "1 down right; ");
  EXPECT_EQ(Control().GetBtnStatus(1), stDown);
  EXPECT_TRUE(MirrorMatches());
}

// A collapsed window shows no item: the control loses the hover and the focus, and a capture
// still ends with the left release.
TEST_F(ImGuiArrayBtn, CollapsedWindow) {
  Control().SetBtnMode(0, bmPush);
  Control().SetTabStop(true);
  Frame(-1, -1);
  Frame(kCell0X, kCell0Y);
  Frame(kCell0X, kCell0Y, true);
  ASSERT_TRUE(Control().Focused());
  collapsed_ = true;
  Frame(kCell0X, kCell0Y, true);
  Frame(kCell0X, kCell0Y);
  EXPECT_EQ(events_, "0 down left; 0 up left; ");
  EXPECT_EQ(Control().HotBtn(), NoBtn);
  EXPECT_FALSE(Control().Focused());
  collapsed_ = false;
  Frame(-1, -1);
  EXPECT_TRUE(MirrorMatches());
}

// A double click on a toggle is two clicks: down, then up again.
TEST_F(ImGuiArrayBtn, DoubleClickOnAToggle) {
  Control().SetBtnMode(0, bmToggle);
  Frame(-1, -1);
  for (bool left : {false, true, false, true, false}) Frame(kCell0X, kCell0Y, left);
  EXPECT_EQ(events_, "0 down left; 0 up left; ");
  EXPECT_TRUE(MirrorMatches());
}

// Keys reach the control while its item has ImGui's focus and it takes them (TabStop).
TEST_F(ImGuiArrayBtn, KeysWhileFocused) {
  Control().SetTabStop(true);
  Frame(-1, -1);
  Frame(kCell0X, kCell0Y);
  Frame(kCell0X, kCell0Y, true);
  Frame(kCell0X, kCell0Y);
  EXPECT_EQ(Control().FocusBtn(), 0);
  Key(kRight, true);
  Frame(200, 200);
  Key(kRight, false);
  Key(kSpace, true);
  Frame(200, 200);
  Key(kSpace, false);
  Frame(200, 200);
  EXPECT_EQ(Control().GetBtnStatus(1), stDown);
  EXPECT_EQ(events_, "0 down left; 1 down left; ");

  // A click on ImGui's button takes the focus away: Space does nothing here any more.
  events_.clear();
  Frame(50, kButtonY + 10);
  Frame(50, kButtonY + 10, true);
  Frame(50, kButtonY + 10);
  EXPECT_TRUE(button_clicked_);
  Key(kSpace, true);
  Frame(200, 200);
  Key(kSpace, false);
  EXPECT_EQ(events_, "");
  EXPECT_FALSE(Control().Focused());
}

// At a framebuffer scale of 2 the texture has twice the pixels and the item keeps its size.
TEST_F(ImGuiArrayBtn, FramebufferScale) {
  ImGui::GetIO().DisplayFramebufferScale = ImVec2(2, 2);
  Frame(-1, -1);
  EXPECT_EQ(log_.allocations, (std::vector<TRect>{{0, 0, 210, 170}}));
  Frame(kCell0X, kCell0Y);
  EXPECT_EQ(Control().HotBtn(), 0);
  EXPECT_EQ(log_.updates.back(), (TRect{20, 20, 100, 80}));
  EXPECT_TRUE(MirrorMatches());
}

// A handler's error passes out of ArrayBtn; nothing drawn before it is lost, and the capture ends
// at the release. A handler may change the grid, and may not call ArrayBtn for its own state.
TEST_F(ImGuiArrayBtn, HandlersThatThrowRegridOrReenter) {
  Control().onBtnChange = [](TObject*, Byte, TBtnStatus, TMouseButton) {
    throw std::runtime_error("handler");
  };
  Frame(-1, -1);
  Frame(kCell0X, kCell0Y);
  EXPECT_THROW(Frame(kCell0X, kCell0Y, true), std::runtime_error);
  EXPECT_EQ(Control().GetBtnStatus(0), stDown);
  EXPECT_FALSE(MirrorMatches()) << "the frame that threw uploaded nothing";
  Frame(kCell0X, kCell0Y);
  EXPECT_TRUE(MirrorMatches());
  Frame(50, kButtonY + 10);
  EXPECT_TRUE(button_hovered_) << "the capture ended with the release";

  Control().onBtnChange = [this](TObject*, Byte, TBtnStatus, TMouseButton) {
    Control().SetColumns(3);
  };
  Frame(kCell1X, kCell0Y);
  Frame(kCell1X, kCell0Y, true);
  Frame(kCell1X, kCell0Y);
  EXPECT_EQ(log_.allocations.back(), (TRect{0, 0, 150, 85}));
  EXPECT_TRUE(MirrorMatches());

  Control().onBtnChange = [this](TObject*, Byte, TBtnStatus, TMouseButton) {
    kiv::imgui::ArrayBtn("grid", *state_);
  };
  Frame(kCell0X, kCell0Y);
  EXPECT_THROW(Frame(kCell0X, kCell0Y, true), std::logic_error);
  Frame(kCell0X, kCell0Y);
  EXPECT_TRUE(MirrorMatches());
}

}  // namespace
