#pragma once

#include <QApplication>

namespace tarvo::testing {

// The one QApplication of the gx tests (offscreen).
inline QApplication& GxApp() {
  static int argc = 1;
  static char name[] = "gx_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace tarvo::testing
