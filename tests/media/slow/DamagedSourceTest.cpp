// Every damage to every container.
#include "tests/media/DamagedSource.h"

namespace damaged {

TEST_P(DamagedSourceTest, EndsWithoutAnEmptyMp3OrAnOverwrittenFile) { Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(All, DamagedSourceTest, ::testing::ValuesIn(Cases()), NameOfCase());

}  // namespace damaged
