#pragma once
// TApplication: owns the windows, runs the event loop. There is one, `Application`.

#include <memory>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/form.h"

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  void SetBackend(Backend* backend) { backend_ = backend; }  // borrowed
  Backend* GetBackend() const { return backend_; }

  void Initialize();
  // Creates a form of class T and stores it in `ref`. The first form created is the main form.
  template <class T> void CreateForm(T*& ref) {
    auto form = std::make_unique<T>(this);
    ref = form.get();
    AddForm(std::move(form));
  }
  // Shows the main form and runs the loop until the application is terminated.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  TForm* MainForm() const { return main_form_; }
  const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }

  // One turn of the loop: handles every waiting event, then repaints and presents. Blocks for
  // the first event when `wait` is true. Returns false when no more input will come.
  bool ProcessMessages(bool wait);
  // Repaints every dirty form and presents what changed.
  void Flush();

  // Destroys the forms (in reverse creation order).
  void DestroyForms();

 private:
  void AddForm(std::unique_ptr<TForm> form);
  void Dispatch(const InputEvent& e);

  Backend* backend_ = nullptr;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;
