#pragma once

namespace tarvo {

class IHostServices;
class TKVRList;

// The visualisation module as the engine calls it. The GUI plugs in the chart window;
// without one the calls do nothing.
class IGXLink {
 public:
  virtual ~IGXLink() = default;
  // Once at start-up, after the project is loaded.
  virtual void InitGX(IHostServices& host) = 0;
  // By IRunGX; may read the list and add or change KVRs, must leave it valid.
  virtual void RunGX(TKVRList& list) = 0;
  // Once at shutdown, after the storage is closed and before the project is saved.
  virtual void DoneGX() = 0;
};

class TNoGXLink final : public IGXLink {
 public:
  void InitGX(IHostServices&) override {}
  void RunGX(TKVRList&) override {}
  void DoneGX() override {}
};

}  // namespace tarvo
