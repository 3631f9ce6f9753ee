// Step function and sequence alignment.
#include "Alignment.h"
#include "ErrDeath.h"
#include "StepFunction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<double> xs(const CStepFunction& f)
{
    std::vector<double> v;
    f.getAllX(v);
    return v;
}

std::vector<double> ys(const CStepFunction& f)
{
    std::vector<double> v;
    f.getAllY(v);
    return v;
}

} // namespace

TEST(StepFunction, InsertAndJoin)
{
    // A function with n boundaries has n - 1 values, one for the step between each two neighbours.
    // A new one spans 0..1, and getN counts steps, so it returns 1.
    CStepFunction f;
    EXPECT_EQ(f.getN(), 1);
    EXPECT_EQ(xs(f), (std::vector<double>{0, 1}));
    // Both ends become boundaries, and only the step between them takes the larger of its old
    // value and 2.
    f.joinStepMax(0.25, 0.5, 2.0);
    EXPECT_EQ(xs(f), (std::vector<double>{0, 0.25, 0.5, 1}));
    EXPECT_EQ(ys(f), (std::vector<double>{0, 2, 0}));
    // Every step now holds 2, so after clean only the outer boundaries are left.
    f.joinStepMax(0.0, 1.0, 2.0);
    f.clean();
    EXPECT_EQ(xs(f), (std::vector<double>{0, 1}));
    EXPECT_EQ(ys(f), (std::vector<double>{2}));

    CStepFunction g;
    // The result is the index of the boundary. In front of the range, the value fills the new step
    // -1..0; a split inside the range ignores the 5 passed and both halves keep 0.
    EXPECT_EQ(g.insertX(-1.0, 5.0), 0);
    EXPECT_EQ(xs(g), (std::vector<double>{-1, 0, 1}));
    EXPECT_EQ(ys(g), (std::vector<double>{5, 0}));
    EXPECT_EQ(g.insertX(0.5, 5.0), 2); // splits the step 0..1
    EXPECT_EQ(ys(g), (std::vector<double>{5, 0, 0}));
    EXPECT_EQ(g.insertX(0.5, 7.0), 2); // an existing boundary: nothing changes
    EXPECT_EQ(g.insertX(3.0, 7.0), 4);
    EXPECT_EQ(ys(g), (std::vector<double>{5, 0, 0, 7}));
    g.getY(1) = 3.0;
    EXPECT_EQ(g.getY(1), 3.0);
    EXPECT_EQ(g.getX(4), 3.0);

    CStepFunction h;
    h.reset(0.0, 4.0, 1.0);
    h.joinStepMin(5.0, 9.0, -1.0); // outside the range: nothing
    EXPECT_EQ(xs(h), (std::vector<double>{0, 4}));
    h.joinStepMin(-2.0, 1.0, -1.0); // clipped to the range
    EXPECT_EQ(xs(h), (std::vector<double>{0, 1, 4}));
    EXPECT_EQ(ys(h), (std::vector<double>{-1, 1}));
    // The maximum with 0 lifts only the part 0.5..1 from -1; the part 1..2 already holds 1 and is
    // merely split off.
    h.joinStepMax(0.5, 2.0, 0.0);
    EXPECT_EQ(ys(h), (std::vector<double>{-1, 0, 1, 1}));
}

TEST(StepFunctionDeathTest, EmptyRangeIsFatal)
{
    CStepFunction f;
    EXPECT_ERR_DEATH(f.reset(1.0, 1.0, 0.0), "CStepFunction::reset - Invalid x range");
}

namespace {

struct CSeqs
{
    std::string a, b;
};

// +1 for equal letters, -1 for unequal ones and for a gap.
float letterScore(void* pContext, int nA, int nB)
{
    // The aligner passes on only indexes and this pointer, so the sequences must stay alive until
    // calc has run.
    const CSeqs* p = static_cast<const CSeqs*>(pContext);
    // A negative index stands for a gap. It has to be caught before the cast to size_t would turn
    // it into a huge subscript.
    if (nA < 0 || nB < 0)
        return -1.0f;
    return p->a[size_t(nA)] == p->b[size_t(nB)] ? 1.0f : -1.0f;
}

} // namespace

TEST(Alignment, AlignsLettersWithGaps)
{
    CSeqs s{"ACGT", "AGT"};
    CAlignment al;
    al.init(4, 3, &letterScore, &s);
    al.calc();
    // Three matches and one gap: 1 - 1 + 1 + 1 = 2. The C of the first sequence has no partner.
    EXPECT_EQ(al.getScore(), 2.0f);
    std::vector<int> a, b;
    al.getAlignment(a, b);
    EXPECT_EQ(a, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(b, (std::vector<int>{0, -1, 1, 2}));
    // The arguments are prefix lengths, not letter indexes: "A" against "A" scores 1.
    EXPECT_EQ(al.getScore(1, 1), 1.0f);
    al.getAlignment(2, 0, a, b); // a prefix against nothing
    EXPECT_EQ(a, (std::vector<int>{0, 1}));
    EXPECT_EQ(b, (std::vector<int>{-1, -1}));

    CSeqs empty{"", ""};
    // The same object can be used again after a new init, even with lengths of 0.
    al.init(0, 0, &letterScore, &empty);
    al.calc();
    EXPECT_EQ(al.getScore(), 0.0f);
    al.getAlignment(a, b);
    EXPECT_TRUE(a.empty() && b.empty());

    CSeqs onlyA{"XYZ", ""};
    al.init(3, 0, &letterScore, &onlyA);
    al.calc();
    al.getAlignment(a, b);
    EXPECT_EQ(a, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(b, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(al.getScore(), -3.0f);
}

TEST(Alignment, InverseAndGapFilling)
{
    std::vector<int> out;
    // A gap repeats the last index before it; a leading gap has none and becomes 0.
    CAlignment::fillGaps({-1, 3, -1, -1, 5}, out);
    EXPECT_EQ(out, (std::vector<int>{0, 3, 3, 3, 5}));
    out.clear();
    // Entry i of the input says where i lies in the result: out[2] = 0 and out[0] = 2. Positions
    // nobody points to are filled with 0.
    CAlignment::calcInvAlignment(4, {2, -1, 0}, out);
    EXPECT_EQ(out, (std::vector<int>{2, 0, 0, 0}));
    out = {9, 9};
    CAlignment::calcInvAlignment(3, {1, 7}, out); // existing entries kept, 7 lies outside
    EXPECT_EQ(out, (std::vector<int>{9, 0, 0}));
}

TEST(AlignmentDeathTest, BrokenPreconditionsAreFatal)
{
    CAlignment al;
    std::vector<int> a, b;
    EXPECT_ERR_DEATH(al.calc(), "CAlignment::calc - Not init");
    EXPECT_ERR_DEATH(al.init(-1, 0, &letterScore, nullptr), "CAlignment::init - n and m must be >= 0");
    EXPECT_ERR_DEATH(al.init(1, 1, nullptr, nullptr), "CAlignment::init - scoreFunc must be != NULL");
    CSeqs s{"A", "A"};
    // init alone is not enough: the score and the alignment can be read only after calc.
    al.init(1, 1, &letterScore, &s);
    EXPECT_ERR_DEATH(al.getScore(), "CAlignment::getScore - calc was not called");
    EXPECT_ERR_DEATH(al.getAlignment(a, b), "CAlignment::getAlignment - calc was not called");
}
