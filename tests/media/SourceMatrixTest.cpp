// The lean slice of the source matrix: one case of each kind that has gone wrong before.
#include "tests/media/SourceMatrix.h"

namespace matrix {

TEST_P(SourceMatrixTest, TheMp3HoldsTheRangeAsFfmpegDecodesIt) { Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Lean, SourceMatrixTest, ::testing::ValuesIn(LeanCases()), NameOfCase());

}  // namespace matrix
