// Damaged sources of every container, the slice that the sanitizer run takes too.
#include "tests/media/DamagedSource.h"

namespace damaged {

TEST_P(DamagedSourceTest, EndsWithoutAnEmptyMp3OrAnOverwrittenFile) { Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Lean, DamagedSourceTest, ::testing::ValuesIn(LeanCases()), NameOfCase());

}  // namespace damaged
