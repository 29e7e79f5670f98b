// Benchmarks of the array-button control on the headless backend: hit testing, pointer moves,
// presses, whole-grid and whole-window painting, and text. The main window is the
// demonstration's own, created as the program creates it, so its paint handler (pictogram and
// caption) runs in every cell drawing. Each benchmark reports allocations per operation.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "demo/Unit1.h"
#include "demo/colorUnit.h"
#include "demo/penwidthunit.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"

namespace {

// The demonstration's three windows on a headless screen, the main one shown and painted.
struct Demo {
  HeadlessBackend backend;
  TApplication app;

  Demo() {
    app.SetBackend(&backend);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(penwidthform);
    Application->CreateForm(colorform);
    Form1->Show();
    Application->Flush();
  }
};

Demo& TheDemo() {
  static Demo demo;
  return demo;
}

TForm1& MainForm() {
  TheDemo();
  return *Form1;
}

// The main window once more, made as the program makes it, on a second headless screen of scale 2:
// every cell covers four times the device pixels.
TForm1& ScaledMainForm() {
  struct Scaled {
    HeadlessBackend backend;
    std::unique_ptr<TForm1> form;
    Scaled() {
      backend.SetScale(2);
      form = std::make_unique<TForm1>(nullptr);
      form->AttachWindow(backend);
      form->RepaintDirty();
      form->TakeChanged();
    }
  };
  TheDemo();
  static Scaled scaled;
  return *scaled.form;
}

// The centre of tool button k in mainbtn's own coordinates.
constexpr std::int32_t CellX(int k) { return 55 + 105 * k; }
constexpr std::int32_t CellY = 25;

// Reports allocations per iteration; call after the timed loop.
class AllocationCounter {
 public:
  AllocationCounter() : start_(AllocationCount()) {}
  void Report(benchmark::State& state) const {
    state.counters["allocs_per_op"] =
        benchmark::Counter(double(AllocationCount() - start_), benchmark::Counter::kAvgIterations);
  }

 private:
  std::int64_t start_;
};

// Gives PaintAllBtns to the benchmark.
class GridBtn : public TKivArrayBtn {
 public:
  using TKivArrayBtn::PaintAllBtns;
  using TKivArrayBtn::TKivArrayBtn;
};

void BM_HitTest(benchmark::State& state) {
  TKivArrayBtn& btn = *MainForm().mainbtn;
  std::int32_t x = 0;
  const AllocationCounter allocs;
  for (auto _ : state) {
    benchmark::DoNotOptimize(btn.HitTest(x, CellY));
    x = x == 739 ? 0 : x + 1;  // every column of the control: cells, gaps and border
  }
  allocs.Report(state);
}
BENCHMARK(BM_HitTest);

void BM_MoveWithinCell(benchmark::State& state) {
  TKivArrayBtn& btn = *MainForm().mainbtn;
  btn.MouseMove(0, CellX(2), CellY);
  Form1->TakeChanged();
  std::int32_t dx = 0;
  const AllocationCounter allocs;
  for (auto _ : state) {
    btn.MouseMove(0, CellX(2) + dx, CellY);
    dx = (dx + 1) & 31;
  }
  allocs.Report(state);
  benchmark::DoNotOptimize(btn.HotBtn());
}
BENCHMARK(BM_MoveWithinCell);

// A move from tool button 3 (circle) to 4 (ellipse) and back: the old cell is drawn up and the
// new one highlighted, each with its pictogram and caption. The window's list of changed areas
// is taken after every move, as the event loop takes it.
void CrossingMoves(benchmark::State& state, TForm1& form) {
  std::vector<TRect> taken;  // as the event loop takes the changed areas
  TKivArrayBtn& btn = *form.mainbtn;
  // Two moves first, so that both lists of areas have their memory before counting starts.
  for (int k : {3, 4, 3}) {
    btn.MouseMove(0, CellX(k), CellY);
    form.TakeChanged(taken);
  }
  int next = 4;
  std::int64_t areas = 0;
  const AllocationCounter allocs;
  for (auto _ : state) {
    btn.MouseMove(0, CellX(next), CellY);
    form.TakeChanged(taken);
    areas += std::int64_t(taken.size());
    next ^= 3 ^ 4;
  }
  allocs.Report(state);
  state.counters["areas_per_op"] =
      benchmark::Counter(double(areas), benchmark::Counter::kAvgIterations);
}

void BM_CrossingMove(benchmark::State& state) { CrossingMoves(state, MainForm()); }
BENCHMARK(BM_CrossingMove);

// The same crossing on a screen of scale 2: straight parts as rectangles four times the area,
// ellipses and captions at twice the size.
void BM_CrossingMoveScale2(benchmark::State& state) { CrossingMoves(state, ScaledMainForm()); }
BENCHMARK(BM_CrossingMoveScale2);

// The same crossing, as a pointer event through the window's routing and the event loop,
// presented to the headless screen. Reports the bytes presented per move (4 per pixel).
void BM_CrossingMoveThroughLoop(benchmark::State& state) {
  Demo& demo = TheDemo();
  demo.backend.Move(*Form1, 8 + CellX(3), 8 + CellY);
  Application->ProcessMessages(true);
  demo.backend.ClearFrames();
  // The record of frames is emptied now and then (which zeroes its counts) to keep it small.
  std::int64_t pixels = 0;
  std::int64_t presents = 0;
  auto collect = [&] {
    pixels += demo.backend.PresentedPixels();
    presents += demo.backend.PresentCount();
    demo.backend.ClearFrames();
  };
  int next = 4;
  const AllocationCounter allocs;
  for (auto _ : state) {
    demo.backend.Move(*Form1, 8 + CellX(next), 8 + CellY);
    Application->ProcessMessages(true);
    next ^= 3 ^ 4;
    if (demo.backend.Frames().size() >= 1024) collect();
  }
  allocs.Report(state);
  collect();
  state.counters["presented_bytes_per_op"] =
      benchmark::Counter(4 * double(pixels), benchmark::Counter::kAvgIterations);
  state.counters["presents_per_op"] =
      benchmark::Counter(double(presents), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrossingMoveThroughLoop);

// A press of a latching button releases the down button of its group: two cells drawn.
void BM_PressReleasesGroup(benchmark::State& state) {
  TForm1& form = MainForm();
  std::vector<TRect> taken;  // as the event loop takes the changed areas
  TKivArrayBtn& btn = *form.mainbtn;
  btn.MouseLeave();
  for (Byte k : {6, 5}) {
    btn.PressBtn(k);
    form.TakeChanged(taken);
  }
  Byte next = 6;
  const AllocationCounter allocs;
  for (auto _ : state) {
    btn.PressBtn(next);
    form.TakeChanged(taken);
    next ^= 5 ^ 6;
  }
  allocs.Report(state);
  btn.ReleaseBtn(5);
  btn.ReleaseBtn(6);
  form.TakeChanged();
}
BENCHMARK(BM_PressReleasesGroup);

void BM_PaintAllBtns48(benchmark::State& state) {
  TheDemo();
  TForm form(nullptr);
  std::vector<TRect> taken;  // as the event loop takes the changed areas
  form.SetClientWidth(700);
  form.SetClientHeight(500);
  auto& grid = static_cast<GridBtn&>(form.InsertControl(std::make_unique<GridBtn>(&form)));
  grid.SetColumns(6);
  grid.SetRows(8);
  for (int k = 0; k < 2; ++k) {
    grid.PaintAllBtns();
    form.TakeChanged(taken);
  }
  const AllocationCounter allocs;
  for (auto _ : state) {
    grid.PaintAllBtns();
    form.TakeChanged(taken);
  }
  allocs.Report(state);
}
BENCHMARK(BM_PaintAllBtns48);

// What the event loop does when the whole main window is exposed: background, the tool row, the
// text panel and the property column, all repainted.
void BM_FullRepaintMainWindow(benchmark::State& state) {
  TForm1& form = MainForm();
  std::vector<TRect> taken;  // as the event loop takes the changed areas
  for (int k = 0; k < 2; ++k) {
    form.InvalidateArea(form.ClientRect());
    form.RepaintDirty();
    form.TakeChanged(taken);
  }
  const AllocationCounter allocs;
  for (auto _ : state) {
    form.InvalidateArea(form.ClientRect());
    form.RepaintDirty();
    form.TakeChanged(taken);
  }
  allocs.Report(state);
}
BENCHMARK(BM_FullRepaintMainWindow);

// A tool-row caption in the bold 20-pixel face, its glyphs already cached.
void BM_TextOutWarm(benchmark::State& state) {
  TForm1& form = MainForm();
  std::vector<TRect> taken;  // as the event loop takes the changed areas
  TCanvas& canvas = form.mainbtn->Canvas();
  canvas.SetFontHeight(20);
  canvas.SetFontStyle(fsBold);
  canvas.SetFontColor(clBlack);
  canvas.SetBrushStyle(bsClear);
  for (int k = 0; k < 2; ++k) {
    canvas.TextOut(CellX(6) - 40, 12, "roundrect");
    form.TakeChanged(taken);
  }
  const AllocationCounter allocs;
  for (auto _ : state) {
    canvas.TextOut(CellX(6) - 40, 12, "roundrect");
    form.TakeChanged(taken);
  }
  allocs.Report(state);
}
BENCHMARK(BM_TextOutWarm);

}  // namespace

BENCHMARK_MAIN();
