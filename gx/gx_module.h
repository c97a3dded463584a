#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <string>

#include "engine/gx_link.h"

namespace tarvo {

class TSheetWindow;

// The visualisation module: RunGX opens a non-modal chart window "Планшет" over the
// working list. When the top KVR is "AutoCanvaCreate" (the -t start-up option puts it
// there) its comment names a template in Templates/ that lays out the tracks; otherwise
// there is one track per marked KVR (all when none is marked). RunGX never changes the
// list and never throws: a template that cannot be read is reported in a message box.
// InitGX and DoneGX keep the window size and the last template in TarvoKVR.ini,
// section "GX".
class TQtGXLink final : public IGXLink {
 public:
  TQtGXLink() = default;
  ~TQtGXLink() override;

  void InitGX(IHostServices& host) override;
  void RunGX(TKVRList& list) override;
  void DoneGX() override;

  // The sheets open now (closed ones drop out).
  QList<TSheetWindow*> Sheets() const;
  const std::string& LastTemplate() const { return lastTemplate_; }

 private:
  void Run(TKVRList& list);
  std::string SettingsFile() const;
  std::string AppFolder() const;

  IHostServices* host_ = nullptr;
  QSize size_{1000, 700};
  std::string lastTemplate_;
  QList<QPointer<TSheetWindow>> sheets_;
};

}  // namespace tarvo
