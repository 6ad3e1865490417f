// The sorted lists: key order, equal keys, the current record numbers, Find
// with and without the prefix flag, Delete and Replace moving records.
#include <algorithm>
#include <random>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

// Records of the sorted tests: a key text and a tag that tells them apart.
struct TSort_Rec {
  char key[16] = {};
  int32_t tag = 0;
};

std::string Sort_Key(const void* p) {
  TSort_Rec r;
  std::memcpy(&r, p, sizeof r);
  return r.key;
}

class Sort_Test : public Store_Test {
 protected:
  TSort_Rec buf;
  std::unique_ptr<THMSortListe> l =
      std::make_unique<THMSortListe>(THM_Kind::SR, &buf, sizeof buf, Sort_Key);

  void Add(const std::string& key, int tag) {
    std::snprintf(buf.key, sizeof buf.key, "%s", key.c_str());
    buf.tag = tag;
    l->Appende();
  }
  // The tags in list order, and the record numbers seen on the way.
  std::vector<int> Tags(std::vector<int>* numbers = nullptr) {
    std::vector<int> out;
    l->GoTop();
    while (!l->Eof()) {
      out.push_back(buf.tag);
      if (numbers) numbers->push_back(l->RecNo());
      l->Skip(1);
    }
    return out;
  }
};

TEST_F(Sort_Test, RecordsComeOutInKeyOrderIgnoringCaseAndUmlauts) {
  // keys upper-cased: a-z and ä ö ü (Ä 0x8E, Ö 0x99, Ü 0x9A sort after Z)
  Add("mitte", 3);
  Add("Anfang", 1);
  Add("äpfel"_cp, 6);
  Add("ZZ", 5);
  Add("BERG", 2);
  Add("über"_cp, 7);
  Add("wald", 4);
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(Sort_Test, AnInsertedRecordIsCurrentWithItsNumberWhenAtAnEnd) {
  struct Step {
    const char* key;
    int recno;  // 1 smallest, count largest, 0 unknown
  };
  const Step steps[] = {{"M", 1}, {"T", 2}, {"C", 1}, {"P", 0}, {"Z", 5}, {"A", 1}, {"D", 0}};
  int tag = 0;
  for (const auto& s : steps) {
    Add(s.key, ++tag);
    EXPECT_EQ(l->RecNo(), s.recno) << s.key;
    EXPECT_EQ(std::string(buf.key), s.key);
  }
}

TEST_F(Sort_Test, EqualKeysGoBeforeTheRecordsAlreadyThere) {
  Add("B", 1);
  Add("A", 2);
  Add("B", 3);
  Add("C", 4);
  Add("b", 5);
  EXPECT_EQ(Tags(), (std::vector<int>{2, 5, 3, 1, 4}));
}

TEST_F(Sort_Test, SkipNumbersOnlyTheEndsAndReachesTheEndPosition) {
  for (const char* k : {"D", "B", "F", "A", "C", "E"}) Add(k, k[0] - 'A' + 1);
  std::vector<int> numbers;
  EXPECT_EQ(Tags(&numbers), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(numbers, (std::vector<int>{1, 0, 0, 0, 0, 6}));
  EXPECT_EQ(l->RecNo(), 7);
  EXPECT_EQ(buf.tag, 6);
  l->Skip(-1);  // from the end position back to the largest record
  EXPECT_EQ(buf.tag, 6);
  EXPECT_EQ(l->RecNo(), 6);
  l->Skip(-4);
  EXPECT_EQ(buf.tag, 2);
  l->Skip(-1);
  EXPECT_EQ(l->RecNo(), 1);
  EXPECT_TRUE(l->Bof());
  l->Go(4);
  EXPECT_EQ(buf.tag, 4);
  l->GoBottom();
  EXPECT_EQ(l->RecNo(), 6);
  buf.tag = 99;
  l->Skip(0);  // reloads the buffer
  EXPECT_EQ(buf.tag, 6);
}

TEST_F(Sort_Test, FindTakesTheFirstMatchOnTheDescentPath) {
  Add("ABC", 1);  // root
  Add("ABA", 2);
  Add("ABD", 3);
  Add("XY", 4);
  struct Case {
    const char* text;
    bool prefix, found;
    int tag, recno;
  };
  const Case cases[] = {
      {"AB", true, true, 1, 0},   // the root matches first, not the smallest "ABA"
      {"aba", true, true, 2, 1},  // case ignored; the smallest
      {"X", true, true, 4, 4},    // the largest
      {"", true, true, 1, 0},     // the empty prefix: the root
      {"ABE", true, false, 0, 5},
      {"AB", false, false, 0, 5},  // whole keys only
      {"abd", false, true, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    l->Set_Prefix_Match(c.prefix);
    EXPECT_EQ(l->Find(c.text), c.found);
    EXPECT_EQ(l->RecNo(), c.recno);
    if (c.found) {
      EXPECT_EQ(buf.tag, c.tag);
    } else {
      EXPECT_TRUE(l->Eof());
      EXPECT_EQ(buf.tag, 4);  // the largest, as after Skip past the end
    }
  }
}

TEST_F(Sort_Test, DeleteMakesTheNextRecordInKeyOrderCurrent) {
  for (const char* k : {"D", "B", "F", "A", "C", "E", "G"}) Add(k, k[0] - 'A' + 1);
  ASSERT_TRUE(l->Find("D"));  // the root, with both subtrees
  l->Delete();
  EXPECT_EQ(buf.tag, 5);
  EXPECT_EQ(l->RecNo(), 0);
  ASSERT_TRUE(l->Find("A"));
  l->Delete();
  EXPECT_EQ(buf.tag, 2);
  EXPECT_EQ(l->RecNo(), 1);  // the new smallest
  l->GoBottom();
  l->Delete();  // the largest: end position, the new largest in the buffer
  EXPECT_TRUE(l->Eof());
  EXPECT_EQ(l->RecNo(), 5);
  EXPECT_EQ(buf.tag, 6);
  EXPECT_EQ(Tags(), (std::vector<int>{2, 3, 5, 6}));
  l->GoBottom();
  EXPECT_EQ(buf.tag, 6);

  while (l->Count() > 0) {
    l->GoTop();
    l->Delete();
  }
  EXPECT_EQ(buf.tag, 6);  // the last delete left the buffer as it was
  EXPECT_EQ(l->RecNo(), 0);
  EXPECT_FALSE(l->Find("A"));
}

TEST_F(Sort_Test, ReplaceMovesARecordToItsNewKey) {
  for (const char* k : {"B", "D", "F"}) Add(k, k[0] - 'A' + 1);
  ASSERT_TRUE(l->Find("B"));
  std::snprintf(buf.key, sizeof buf.key, "%s", "Z");
  l->Replace();
  EXPECT_EQ(std::string(buf.key), "Z");
  EXPECT_EQ(l->RecNo(), 3);  // current again, now the largest
  EXPECT_EQ(Tags(), (std::vector<int>{4, 6, 2}));
  EXPECT_EQ(l->Count(), 3);
}

// Random inserts, deletes and replaces against a sorted vector in which a
// new record goes before the records of an equal key.
TEST_F(Sort_Test, RandomOperationsKeepKeyOrder) {
  std::vector<std::pair<std::string, int>> model;
  std::mt19937 rng(5);
  auto key_of = [&] { return std::string(1, static_cast<char>('a' + rng() % 8)) + std::to_string(rng() % 5); };
  auto place = [&](const std::string& key) {
    std::string up = Upper_437(key);
    return std::find_if(model.begin(), model.end(),
                        [&](const auto& e) { return Upper_437(e.first) >= up; });
  };
  int tag = 0;
  for (int step = 0; step < 3000; ++step) {
    int op = static_cast<int>(rng() % 4);
    if (op < 2 || model.empty()) {
      std::string k = key_of();
      Add(k, ++tag);
      model.insert(place(k), {k, tag});
    } else {
      size_t pos = rng() % model.size();
      l->Go(static_cast<int32_t>(pos) + 1);
      ASSERT_EQ(buf.tag, model[pos].second);
      if (op == 2) {
        l->Delete();
        model.erase(model.begin() + static_cast<long>(pos));
        if (pos < model.size()) {
          ASSERT_EQ(buf.tag, model[pos].second);
        }
      } else {
        std::string k = key_of();
        std::snprintf(buf.key, sizeof buf.key, "%s", k.c_str());
        int t = buf.tag;
        l->Replace();
        model.erase(model.begin() + static_cast<long>(pos));
        model.insert(place(k), {k, t});
        ASSERT_EQ(buf.tag, t);
      }
    }
    ASSERT_EQ(l->Count(), static_cast<int>(model.size()));
  }
  std::vector<int> expect;
  for (const auto& e : model) expect.push_back(e.second);
  EXPECT_EQ(Tags(), expect);
}

TEST_F(Sort_Test, KeysInOrderMakeALongChainThatStillWorks) {
  TText_Line line;
  THMSortListe s(THM_Kind::SS, &line, sizeof line, [](const void* p) {
    return std::string(static_cast<const TText_Line*>(p)->View());
  });
  for (int i = 0; i < 50000; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d", i);
    line = text;
    s.Appende();
    ASSERT_EQ(s.RecNo(), i + 1);
  }
  s.GoTop();
  int n = 0;
  while (!s.Eof()) {
    ASSERT_EQ(line.Str(), (std::to_string(1000000 + n)).substr(1));
    ++n;
    s.Skip(1);
  }
  EXPECT_EQ(n, 50000);
  EXPECT_TRUE(s.Find("049999"));
  s.Clear();  // a chain of 50000: freed without deep recursion
  EXPECT_EQ(s.Count(), 0);
}

}  // namespace
