/*
 * Tests the translation of macro code into readable text. TranslateMacro replaces command names,
 * matched without regard to letter case, by their texts from CommandTranslations, and replaces
 * module function names with entries read from a modules ini file. Commands not found in either
 * source are left as written. ApplyReplacements applies its pairs one after another over the whole
 * text.
 */
#include "engine/macro_translation.h"

#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

TEST(MacroTranslation, CommandTextsInTheirOrderIgnoringCase) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"IMoveToFirst(2)", "Переместить в начало KVR (2)"},
      {"IMoveToLast(1)\r\nIMove(3,0)", "Переместить в конец (1)\r\nПереместить KVR (3,0)"},
      {"imove(1,2)", "Переместить KVR (1,2)"},
      {"ISaveSTKVRToDir(\\a\\)", "Сохранить в хранилище KVR, в папку под именем KVR (\\a\\)"},
      {"ISaveSTKVR(\\a\\)", "Сохранить маркированные KVR в хранилище (\\a\\)"},
      {"IDeleteKVR()", "Удалить маркированные KVR"},
      {"IDeselectKVR(0)", "Снять маркировку c KVR (0)"},
      {"IRunIfTrue(IRunMacro,\\Macro\\a.mrs)",
       "Выполнить если \"ПРАВДА\" (Выполнить макрос ,\\Macro\\a.mrs)"},
      {"IEditKVR(0)\r\nIStartDinamikMacros(x)\r\nIInsertDate()",
       "IEditKVR(0)\r\nIStartDinamikMacros(x)\r\nIInsertDate()"},
  };
  // "/nonexistent" names no file, so no module replacements apply and only the command table is
  // used.
  for (const auto& [code, expected] : cases) EXPECT_EQ(TranslateMacro(code, "/nonexistent"), expected) << code;
  // The command table holds 38 entries.
  EXPECT_EQ(CommandTranslations().size(), 38u);
}

TEST(MacroTranslation, ModuleSectionsFollowingTheirSectionAndInfo) {
  TempAppFolder app;
  app.Write("Languages/Modules.ini",
            "[Info]\r\nMod=Модуль\r\nMod_Hint=Подсказка модуля\r\n"
            "[Mod]\r\nEFSumm=Сумма\r\n"
            "[Mod_Hint]\r\nEFSumm=Сумма двух KVR\r\nEFSumm_Hint=не применяется\r\n"
            "[Other]\r\nEFDiv=Деление\r\n"
            "[Mod2]\r\nEFMul=Произведение\r\n"
            "[Other_Hint]\r\nEFDiv=не та секция\r\n");
  // [Info] maps Mod to its hint section Mod_Hint. The result is the section name Mod plus EFSumm
  // with the text from Mod_Hint. The _Hint key inside Mod_Hint, the sections not listed in [Info]
  // and [Other_Hint] add nothing, which makes two entries.
  const std::vector<TReplacement> r = ModuleTranslations(app.File("Languages/Modules.ini"));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Text, "Mod");
  EXPECT_EQ(r[1].Text, "EFSumm");
  EXPECT_EQ(r[1].By, "Сумма двух KVR");
  // The replacements are plain substring matches that ignore case. So "Mod" inside "Modules" is
  // replaced too, and "efsumm" matches EFSumm, while EFDiv stays as written.
  EXPECT_EQ(TranslateMacro("IRunExtFunction(\\Modules\\pairops.dll,efsumm)\r\nIRunExtFunction(x,EFDiv)",
                           app.File("Languages/Modules.ini")),
            "Выполнить макрофункцию (\\Модульules\\pairops.dll,Сумма двух KVR)\r\n"
            "Выполнить макрофункцию (x,EFDiv)");
}

TEST(MacroTranslation, ReplacementsSeeEarlierResultsAndKeepOtherText) {
  // Cyrillic letters fold too, and replaced text is searched by later replacements.
  EXPECT_EQ(ApplyReplacements("Ёж ёж ЁЖ", {{"ёж", "кот"}, {"КОТ", "пёс"}}), "пёс пёс пёс");
  // An empty search text and an absent one both leave the text unchanged.
  EXPECT_EQ(ApplyReplacements("abc", {{"", "x"}, {"zz", "y"}}), "abc");
}

}  // namespace
}  // namespace tarvo::testing
