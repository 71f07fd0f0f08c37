// The file column of several listings' rows: a name with blanks, commas, quotes and control
// bytes stays one field of each form.
#include <gtest/gtest.h>

#include <string>

#include "cli/file_column.h"
#include "tests/support/fake_console_streams.h"

namespace radview {
namespace {

TEST(FileColumn, ANameStaysOneFieldOfEachForm) {
  struct Row {
    RowForm form;
    std::string_view line;
    bool header;
    std::string expected;
  };
  const std::string name = "my \"best\", v2\x01.out";
  const Row rows[] = {
      {RowForm::Text, "table  freq_mhz", true, "file                table  freq_mhz"},
      {RowForm::Text, "    1   14.0000", false, "my_\"best\",_v2?.out      1   14.0000"},
      {RowForm::Csv, "table,freq_mhz", true, "file,table,freq_mhz"},
      {RowForm::Csv, "1,14.0000", false, "\"my \"\"best\"\", v2?.out\",1,14.0000"},
      {RowForm::Json, "{\"table\":1}", false,
       "{\"file\":\"my \\\"best\\\", v2?.out\",\"table\":1}"},
      {RowForm::Json, "{}", false, "{\"file\":\"my \\\"best\\\", v2?.out\"}"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(withFileColumn(row.line, name, row.form, 18, row.header), row.expected);
  }
}

// Lines go on whole as they end, the header only when kept.
TEST(FileColumn, TheStreamsPassWholeLinesAndDropALaterHeader) {
  testing::FakeConsoleStreams out;
  FileColumnStreams rows(out, "b.out", RowForm::Csv, 5, false);
  ASSERT_TRUE(rows.writeOut("table,peak\n1,9."));
  EXPECT_EQ(out.out, "");
  ASSERT_TRUE(rows.writeOut("69\n2,9.81\n"));
  EXPECT_EQ(out.out, "b.out,1,9.69\nb.out,2,9.81\n");
}

}  // namespace
}  // namespace radview
