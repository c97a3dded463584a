#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <functional>
#include <memory>

namespace tarvo::ui {

// One program per user: a lock file and a local server named after the program
// ("TarvoKVRLaboratoryApplication") in the temporary folder. A second program asks the
// first one to come to the front and ends.
class TSingleInstance {
 public:
  TSingleInstance();
  // True when this process is the first one (it then keeps the lock until it ends);
  // false after asking the running one to come to the front.
  bool Acquire();
  // Called in the first program whenever a later one asked it to come to the front.
  void OnActivate(std::function<void()> activate) { activate_ = std::move(activate); }

 private:
  QString name_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer server_;
  std::function<void()> activate_;
};

}  // namespace tarvo::ui
