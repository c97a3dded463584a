#include "modules/exmod/unite.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/date_time.h"
#include "core/host_services.h"
#include "modules/exmod/app_files.h"
#include "storage/kvr_storage.h"

namespace tarvo::exmod {

namespace {

// ---- Joining two KVRs -------------------------------------------------------------

using JoinRule = std::function<TKVRValues(const TKVRValues& first, const TKVRValues& second)>;

// A new KVR at the top named after KVR 0 (which becomes KVR 1), with its header and a
// copy of its attributes.
TKVR& PushJoinedKVR(TKVRList& list) {
  const std::string name = list.Get(0).Name;
  const std::string comment = list.Get(0).Comment;
  list.AddNew(name, comment);
  TKVR& joined = list.Get(0);
  const TKVR& a = list.Get(1);
  joined.CopyAxisTexts(a);
  joined.CopyAttributes(a);
  return joined;
}

int32_t Join(TKVRList& list, const JoinRule& rule) {
  if (list.Count() < 2) return 1;
  TKVR& joined = PushJoinedKVR(list);
  TKVR& a = list.Get(1);
  TKVR& b = list.Get(2);
  a.SortByX();
  b.SortByX();
  TKVRValues p, q;
  a.GetValues(p);
  b.GetValues(q);
  if (p.empty() || q.empty()) {
    joined.SetValues(p.empty() ? q : p);
    return 0;
  }
  if (p.front().x > q.front().x) std::swap(p, q);
  joined.SetValues(rule(p, q));
  return 0;
}

TKVRValues Consecutive(const TKVRValues& p, const TKVRValues& q) {
  TKVRValues result = p;
  const double shift = p.back().x;
  result.reserve(p.size() + q.size());
  for (const TKVRPoint& point : q) result.push_back({point.x + shift, point.y});
  return result;
}

// p is sorted by x, so the first point of p with an equal x is found by bisection.
TKVRValues Merged(const TKVRValues& p, const TKVRValues& q) {
  TKVRValues result = p;
  const double last = p.back().x;
  for (const TKVRPoint& point : q) {
    if (point.x <= last) {
      auto at = std::lower_bound(p.begin(), p.end(), point.x,
                                 [](const TKVRPoint& a, double x) { return a.x < x; });
      if (at != p.end() && at->x == point.x) {
        size_t i = static_cast<size_t>(at - p.begin());
        result[i] = {(at->x + point.x) / 2, (at->y + point.y) / 2};
        continue;
      }
    }
    result.push_back(point);
  }
  return result;
}

// ---- Record names -------------------------------------------------------------------

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

int32_t UnitePKVR(TKVRList& list) { return Join(list, Consecutive); }
int32_t UniteRKVR(TKVRList& list) { return Join(list, Merged); }

std::optional<double> ReadTime(const std::string& text) {
  size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  };
  auto number = [&](int max) -> std::optional<int> {
    size_t start = pos;
    int value = 0;
    while (pos < text.size() && pos - start < 2 && text[pos] >= '0' && text[pos] <= '9')
      value = value * 10 + (text[pos++] - '0');
    if (pos == start || value > max) return std::nullopt;
    return value;
  };
  skipBlanks();
  std::optional<int> hour = number(23);
  if (!hour || pos >= text.size() || text[pos++] != ':') return std::nullopt;
  std::optional<int> minute = number(59);
  if (!minute) return std::nullopt;
  int second = 0;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    std::optional<int> s = number(59);
    if (!s) return std::nullopt;
    second = *s;
  }
  skipBlanks();
  if (pos != text.size()) return std::nullopt;
  return EncodeTime(*hour, *minute, second, 0);
}

RecordName SplitRecordName(const std::string& text) {
  RecordName parts;
  size_t blank = text.find(' ');
  double date = 0;
  if (blank != std::string::npos && TryStrToDateTime(text.substr(0, blank), date)) parts.date = text.substr(0, blank);
  size_t hyphen = text.find('-');
  if (hyphen == std::string::npos) return parts;
  std::string time = hyphen >= 8 ? text.substr(hyphen - 8, 8) : text.substr(0, 8);
  if (ReadTime(time)) parts.time = time;
  std::string name = text.substr(hyphen + 1);
  if (!IsBlank(name)) parts.name = name;
  return parts;
}

// ---- Joining two records of a run ------------------------------------------------

namespace {

// Channels in the order they are joined, with the join each takes.
struct ChannelSet {
  std::vector<const char*> names;
  int32_t (*join)(TKVRList&);
};
const ChannelSet kChannelSets[] = {
    {{"SPEED", "RU", "RI", "RDN", "RDM", "RC3", "RC2", "RC1"}, UniteRKVR},
    {{"pCH8", "pCH7", "pCH6", "pCH5", "pCH4", "pCH3", "pCH2", "pCH1"}, UnitePKVR},
    {{"DGUGI", "RG"}, UnitePKVR},
};
// Series that are appended (the later record's points first) when both records hold them.
const char* const kOptionalSeries[] = {"Proc", "Etalons"};

const char* const kNoRecords = "Нету записей для объединения!";
const char* const kNoPartner = "Нету записей для объединения или уже объединено!";
const char* const kJoined = "Последние записи объединены!";

double DateOf(const RecordName& record) {
  double date = 0;
  TryStrToDateTime(record.date, date);
  return date;
}

// The candidate with the latest time; the first of equal ones.
size_t Latest(const std::vector<RecordName>& candidates) {
  size_t best = 0;
  for (size_t i = 1; i < candidates.size(); ++i)
    if (*ReadTime(candidates[i].time) > *ReadTime(candidates[best].time)) best = i;
  return best;
}

// The two records to join: the latest day's records that share the name of the
// reference (the record of the latest day, the last listed among equals). Returns
// false after telling the operator when there is nothing to join.
bool ChooseRecords(const TKVRList& list, const std::vector<RecordName>& records, RecordName& r0,
                   RecordName& r1) {
  if (records.size() < 2) {
    Host(list).ShowMessage(kNoRecords);
    return false;
  }
  const RecordName* reference = &records.back();
  for (const RecordName& record : records)
    if (DateOf(record) > DateOf(*reference)) reference = &record;
  std::vector<RecordName> candidates;
  for (const RecordName& record : records)
    if (record.date == reference->date && record.name == reference->name) candidates.push_back(record);
  if (candidates.size() < 2) {
    Host(list).ShowMessage(kNoPartner);
    return false;
  }
  if (candidates.size() == 2) {
    r0 = candidates[0];
    r1 = candidates[1];
    return true;
  }
  size_t first = Latest(candidates);
  r0 = candidates[first];
  candidates[first].time = "00:00:00";
  r1 = candidates[Latest(candidates)];
  return true;
}

std::string RecordPath(const std::string& group, const RecordName& record, const std::string& prefix) {
  return group + record.date + " " + record.time + "-" + prefix + record.name + "\\";
}

// Loads name from both records (P0's first, so P1's ends on top) and returns how many
// were found. When only one was, it is removed again: the list holds both or neither.
int LoadPair(TKVRStorage& storage, TKVRList& list, const std::string& p0, const std::string& p1,
             const std::string& name) {
  int loaded = 0;
  for (const std::string& record : {p0, p1})
    if (storage.LoadKVR(record + name) != kStorageNotFound) ++loaded;
  if (loaded == 1) list.Delete(0);
  return loaded;
}

// The series of P1 followed by the series of P0, in a new KVR named and described
// after P1's.
void AppendSeries(TKVRList& list) {
  TKVR& joined = PushJoinedKVR(list);
  TKVRValues points;
  list.Get(1).GetValues(points);
  joined.SetValues(points);
  list.Get(2).GetValues(points);
  joined.AppendValues(points);
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Saves the joined KVRs (the top `count` of the list) into the output group and
// removes them. The user's marks are left as they are.
void SaveJoined(TKVRStorage& storage, TKVRList& list, int count, const std::string& output) {
  std::vector<const TKVR*> joined;
  for (int i = 0; i < count; ++i) joined.push_back(&list.Get(i));
  storage.SaveKVRs(output, joined);
  for (const TKVR* kvr : joined) list.Remove(kvr);
}

}  // namespace

int32_t UniteKar(TKVRList& list) {
  if (list.Count() == 0 || IsBlank(list.Get(0).Name)) return 0;
  const std::string group = list.Get(0).Name;

  TKVRStorage storage(&list);
  if (!storage.Connect("localhost", "root", "", "KVRST_NEW") || !storage.Connected()) return 0;
  const int32_t groupId = storage.ResolvePath(group);
  if (groupId == kStorageNotFound) return 0;

  std::vector<RecordName> records;
  for (const TStorageItem& item : storage.ListGroup(groupId))
    if (RecordName record = SplitRecordName(item.Name); item.IsGroup && record.Complete())
      records.push_back(std::move(record));
  RecordName r0, r1;
  if (!ChooseRecords(list, records, r0, r1)) return 0;

  const std::string p0 = RecordPath(group, r0, ""), p1 = RecordPath(group, r1, "");
  int joined = 0;
  std::vector<std::string> skipped;
  for (const ChannelSet& set : kChannelSets)
    for (const char* name : set.names) {
      if (LoadPair(storage, list, p0, p1, name) != 2) {
        skipped.push_back(name);
        continue;
      }
      set.join(list);
      list.Delete(1);
      list.Delete(1);
      ++joined;
    }
  for (const char* name : kOptionalSeries) {
    // A series neither record holds is simply absent; one only one record holds is
    // worth telling.
    int loaded = LoadPair(storage, list, p0, p1, name);
    if (loaded == 1) skipped.push_back(name);
    if (loaded != 2) continue;
    AppendSeries(list);
    list.Delete(1);
    list.Delete(1);
    ++joined;
  }
  if (joined > 0) {
    SaveJoined(storage, list, joined, RecordPath(group, r0, "O"));
    Host(list).ShowMessage(kJoined);
  }
  if (!skipped.empty())
    Host(list).ShowMessage("Не объединены (нет в одной из записей): " + JoinNames(skipped));
  return 0;
}

}  // namespace tarvo::exmod
