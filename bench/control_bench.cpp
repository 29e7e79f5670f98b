// Benchmarks of the array-button control on the headless backend: hit testing, pointer moves,
// presses, whole-grid and whole-window painting, and text; and how the cost of a crossing move
// and of a full repaint grows with the grid, the cells and the scale. The main window is the
// demonstration's own, created as the program creates it, so its paint handler (pictogram and
// caption) runs in every cell drawing. Each benchmark reports allocations per operation.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "demo/Unit1.h"
#include "demo/colorUnit.h"
#include "demo/penwidthunit.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"

using namespace kiv;

namespace {

// The demonstration's three windows on a headless screen, the main one shown and painted.
struct Demo {
  HeadlessBackend backend;
  TApplication app;

  Demo() {
    app.SetBackend(&backend);
    app.Initialize();
    app.CreateForm(Form1);
    app.CreateForm(penwidthform);
    app.CreateForm(colorform);
    Form1->Show();
    app.Flush();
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

// A benchmark that draws nothing measures nothing: a form without a window, for one, has no
// pixels, and its controls' drawing is clipped away. Before its timed loop a drawing benchmark
// fills the cells it draws with a colour that nothing draws, and after it checks that every one
// of them shows the control's face again; otherwise the program stops, loudly, so that no figure
// of a benchmark that drew nothing is ever reported.
constexpr TColor Untouched = 0x00123456;

// What the controls of a form draw into, as they find it: asking for ClientBitmap would make a
// form without a window pixels of its own, which its controls then draw into.
Bitmap& DrawnInto(TForm& form) { return *form.BackingStore(); }

// Cells first to last, in the window's device pixels.
TRect CellArea(const TKivArrayBtn& btn, int k) {
  return ScaleRect(btn.GetBtnRect(Byte(k)).Offset(btn.Left(), btn.Top()), btn.Parent()->Scale());
}

void MarkUntouched(Bitmap& b, const TKivArrayBtn& btn, int first, int last) {
  for (int k = first; k <= last; ++k) b.Fill(CellArea(btn, k), Untouched);
}

void RequireDrawn(const char* benchmark, const Bitmap& b, const TKivArrayBtn& btn, int first,
                  int last) {
  const std::int32_t s = btn.Parent()->Scale();
  const int cells = last - first + 1;
  int drawn = 0;
  for (int k = first; k <= last; ++k) {
    const TRect r = CellArea(btn, k);
    const std::int32_t x = (r.Left + r.Right) / 2, y = r.Top + 2 * s + 1;
    if (b.Bounds().Contains(x, y) && b.Pixel(x, y) != Untouched) ++drawn;
  }
  if (drawn == cells) return;
  std::fprintf(stderr, "%s: drew %d of its %d cells (bitmap %d x %d): it measures nothing\n",
               benchmark, drawn, cells, b.Width(), b.Height());
  std::exit(1);
}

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
  MarkUntouched(DrawnInto(form), btn, 3, 4);
  const AllocationCounter allocs;
  for (auto _ : state) {
    btn.MouseMove(0, CellX(next), CellY);
    form.TakeChanged(taken);
    areas += std::int64_t(taken.size());
    next ^= 3 ^ 4;
  }
  allocs.Report(state);
  RequireDrawn(__func__, DrawnInto(form), btn, 3, 4);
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
  demo.app.ProcessMessages(true);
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
    demo.app.ProcessMessages(true);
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
  MarkUntouched(DrawnInto(form), btn, 5, 6);
  const AllocationCounter allocs;
  for (auto _ : state) {
    btn.PressBtn(next);
    form.TakeChanged(taken);
    next ^= 5 ^ 6;
  }
  allocs.Report(state);
  RequireDrawn(__func__, DrawnInto(form), btn, 5, 6);
  btn.ReleaseBtn(5);
  btn.ReleaseBtn(6);
  form.TakeChanged();
}
BENCHMARK(BM_PressReleasesGroup);

// A 6 x 8 grid on a window of the headless screen, whose image its drawing fills: a form without
// a window has no pixels to draw on.
void BM_PaintAllBtns48(benchmark::State& state) {
  Demo& demo = TheDemo();
  TForm form(nullptr);
  std::vector<TRect> taken;  // as the event loop takes the changed areas
  form.SetClientWidth(700);
  form.SetClientHeight(500);
  form.AttachWindow(demo.backend);
  auto& grid = static_cast<GridBtn&>(form.InsertControl(std::make_unique<GridBtn>(&form)));
  grid.SetColumns(6);
  grid.SetRows(8);
  for (int k = 0; k < 2; ++k) {
    grid.PaintAllBtns();
    form.TakeChanged(taken);
  }
  MarkUntouched(DrawnInto(form), grid, 0, 47);
  const AllocationCounter allocs;
  for (auto _ : state) {
    grid.PaintAllBtns();
    form.TakeChanged(taken);
  }
  allocs.Report(state);
  RequireDrawn(__func__, DrawnInto(form), grid, 0, 47);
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
  MarkUntouched(DrawnInto(form), *form.mainbtn, 0, 6);
  const AllocationCounter allocs;
  for (auto _ : state) {
    form.InvalidateArea(form.ClientRect());
    form.RepaintDirty();
    form.TakeChanged(taken);
  }
  allocs.Report(state);
  RequireDrawn(__func__, DrawnInto(form), *form.mainbtn, 0, 6);
}
BENCHMARK(BM_FullRepaintMainWindow);

// The floor of a full repaint on this machine: every pixel of the main window stored once, with
// the rasteriser's own fill, and nothing else.
void BM_FillMainWindow(benchmark::State& state) {
  Bitmap& b = DrawnInto(MainForm());
  TColor c = 0;
  for (auto _ : state) {
    b.Fill(b.Bounds(), c);
    c ^= 0x00010101;  // a store of the value already there may cost less than a change
    benchmark::ClobberMemory();
  }
  MainForm().InvalidateArea(MainForm().ClientRect());
  MainForm().RepaintDirty();
}
BENCHMARK(BM_FillMainWindow);

// Cost that grows with the work. A grid of its own on a window of its own, on a headless screen
// of the given scale, with nothing drawn in its cells but the control's own faces and edges, so
// that only the size of the grid, of its cells and of the device pixels changes between runs.
struct Grid {
  HeadlessBackend backend;
  std::unique_ptr<TForm> form;
  GridBtn* btn = nullptr;

  Grid(int columns, int rows, int width, int height, int scale) {
    TheDemo();  // the application the forms belong to
    backend.SetScale(scale);
    form = std::make_unique<TForm>(nullptr);
    auto& grid = static_cast<GridBtn&>(form->InsertControl(std::make_unique<GridBtn>(form.get())));
    grid.SetBtnWidth(Byte(width));
    grid.SetBtnHeight(Byte(height));
    grid.SetColumns(Byte(columns));
    grid.SetRows(Byte(rows));
    // The control clamps its grid to MaxBtns cells: a grid that is not the one asked for would
    // measure something else.
    if (grid.Columns() != columns || grid.Rows() != rows) {
      std::fprintf(stderr, "a grid of %d x %d cells is not possible (at most %d cells)\n", columns,
                   rows, int(MaxBtns));
      std::exit(1);
    }
    form->SetClientWidth(grid.Width());
    form->SetClientHeight(grid.Height());
    form->AttachWindow(backend);
    form->RepaintDirty();
    form->TakeChanged();
    btn = &grid;
  }
  int Cells() const { return btn->Columns() * btn->Rows(); }
  // The device pixels of all the cells.
  double CellPixels() const {
    const double s = btn->Parent()->Scale();
    return double(Cells()) * btn->BtnWidth() * btn->BtnHeight() * s * s;
  }
};

// A crossing move between the first two cells of a grid of range(0) x range(1) cells of 100 x 40,
// at scale range(2): the same two cells drawn whatever the size of the grid, so a 48-cell grid
// must cost what a 2-cell one does, and scale S at most S * S times scale 1.
void BM_GridCrossingMove(benchmark::State& state) {
  Grid grid(int(state.range(0)), int(state.range(1)), 100, 40, int(state.range(2)));
  TKivArrayBtn& btn = *grid.btn;
  std::vector<TRect> taken;  // as the event loop takes the changed areas
  const TRect first = btn.GetBtnRect(0), second = btn.GetBtnRect(1);
  const std::int32_t xs[2] = {(first.Left + first.Right) / 2, (second.Left + second.Right) / 2};
  const std::int32_t y = (first.Top + first.Bottom) / 2;
  for (int k : {0, 1, 0}) {
    btn.MouseMove(0, xs[k], y);
    grid.form->TakeChanged(taken);
  }
  int next = 1;
  MarkUntouched(DrawnInto(*grid.form), btn, 0, 1);
  const AllocationCounter allocs;
  for (auto _ : state) {
    btn.MouseMove(0, xs[next], y);
    grid.form->TakeChanged(taken);
    next ^= 1;
  }
  allocs.Report(state);
  RequireDrawn(__func__, DrawnInto(*grid.form), btn, 0, 1);
}
BENCHMARK(BM_GridCrossingMove)
    ->ArgNames({"columns", "rows", "scale"})
    ->Args({2, 1, 1})
    ->Args({8, 6, 1})
    ->Args({8, 6, 2})
    ->Args({8, 6, 3});

// Every cell of a grid of range(0) x range(1) cells of range(2) x range(3) drawn, at scale
// range(4). Reports the grid's cells and their device pixels, so that the report can give the
// time per cell and per pixel.
void BM_GridFullRepaint(benchmark::State& state) {
  Grid grid(int(state.range(0)), int(state.range(1)), int(state.range(2)), int(state.range(3)),
            int(state.range(4)));
  std::vector<TRect> taken;  // as the event loop takes the changed areas
  const int last = grid.Cells() - 1;
  for (int k = 0; k < 2; ++k) {
    grid.btn->PaintAllBtns();
    grid.form->TakeChanged(taken);
  }
  MarkUntouched(DrawnInto(*grid.form), *grid.btn, 0, last);
  const AllocationCounter allocs;
  for (auto _ : state) {
    grid.btn->PaintAllBtns();
    grid.form->TakeChanged(taken);
  }
  allocs.Report(state);
  RequireDrawn(__func__, DrawnInto(*grid.form), *grid.btn, 0, last);
  state.counters["cells"] = grid.Cells();
  state.counters["pixels"] = grid.CellPixels();
}
BENCHMARK(BM_GridFullRepaint)
    ->ArgNames({"columns", "rows", "width", "height", "scale"})
    ->Args({2, 1, 100, 40, 1})
    ->Args({4, 3, 100, 40, 1})
    ->Args({8, 6, 100, 40, 1})
    ->Args({8, 6, 40, 30, 1})
    ->Args({8, 6, 200, 80, 1})
    ->Args({8, 6, 100, 40, 2})
    ->Args({8, 6, 100, 40, 3});

// The floor of BM_GridFullRepaint: the device pixels of every cell of a grid of 8 x 6 cells of
// 100 x 40 at scale range(0) stored once, with the rasteriser's own fill, and nothing else. How
// this grows with the scale is how the machine's stores grow, whatever the control does.
void BM_GridFillFloor(benchmark::State& state) {
  Grid grid(8, 6, 100, 40, int(state.range(0)));
  Bitmap& b = DrawnInto(*grid.form);
  const int last = grid.Cells() - 1;
  TColor c = 0;
  for (auto _ : state) {
    for (int k = 0; k <= last; ++k) b.Fill(CellArea(*grid.btn, k), c);
    c ^= 0x00010101;
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = grid.CellPixels();
}
BENCHMARK(BM_GridFillFloor)->ArgNames({"scale"})->Arg(1)->Arg(2)->Arg(3);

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
