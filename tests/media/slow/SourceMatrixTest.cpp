// The whole source matrix: every container, codec, rate, channel count and range of the table.
#include "tests/media/SourceMatrix.h"

namespace matrix {

TEST_P(SourceMatrixTest, TheMp3HoldsTheRangeAsFfmpegDecodesIt) { Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(All, SourceMatrixTest, ::testing::ValuesIn(Cases()), NameOfCase());

}  // namespace matrix
