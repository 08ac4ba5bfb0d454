/*
 * Checks how CRestraint treats a set of restraint bits: which further bits follow from those set,
 * when two restraints are equal, and how bits turn into code text and back. Of and Bent build most
 * of the inputs; the sign of the My given to Bent decides which flange is in compression, and so
 * what F1L or FCW implies. MakeConsistent writes the implied bits into the flags, which lets the
 * round-trip tests compare restraints whose stored bits differ. The last test covers the text and
 * numbers of LoadPos.
 */
#include <random>
#include <unordered_set>
#include <vector>

#include "kvutil/steel/Restraint.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

using enum CRestraint::Bits;

static_assert(PINNED == 0x300043 && ENCASTRE == 0x3F01FF && FULL_ROTATIONAL == 0x31004D &&
                  PARTIAL_ROTATIONAL == 0x320071 && TOP_AND_BOTTOM_FLANGE_LATERAL == 0x100643 &&
                  ALL_RESTRAINTS == 0x33F7FFF,
              "older files hold these numbers");

// The gap in ALL_RESTRAINTS: the digit 7 in 0x33F7FFF leaves this bit clear.
constexpr int kUnusedBit = 0x8000;

CRestraint Of(int flags, double height = 0) {
    return {flags, SHR_CENTRE, height};
}

// Even with my = 0 this differs from Of, because forces and moments have then been set.
CRestraint Bent(int flags, double my, bool useMomentSign = true) {
    CRestraint restraint = Of(flags);
    restraint.SetForcesAndMoments({}, {0, my, 0}, useMomentSign);
    return restraint;
}

TEST(Restraint, ImpliedBits) {
    // What two independent lateral or torsional holds lead to. With My = 5 flange 1 is in tension,
    // so F1L | FCL holds both flanges and gives this set, while F1L alone adds just FTL. A moment
    // of 0.5 is too small to name a compression flange; 1 is enough.
    constexpr int kHeld = F1L | F2L | FCL | FTL | MINV | TR | TP | TF;
    constexpr int kAllPart = F1P | F2P | FCP | FTP;
    const std::pair<CRestraint, int> cases[] = {
        {Of(0), 0},
        {Of(F1W | MAJR | MINR), F1W | F1P | MAJR | MAJP | MINR | MINP},
        {Of(TR), TR | TP | TF},
        {Of(TP | F1L), TP | F1L},
        {Of(TR | MINV), kHeld},
        {Of(TR | FTL), kHeld},
        {Of(F1L | F2L), kHeld},
        {Of(FCL | FTL), kHeld},
        {Of(F1W | F2P), F1W | kAllPart},
        {Of(FCW | FTW), F1W | F2W | FCW | FTW | kAllPart},
        {Bent(F1L, 5), F1L | FTL},
        {Bent(F1L, -5), F1L | FCL},
        {Bent(FCW, 5), FCW | FCP | F2W | F2P},
        {Bent(F1L | FCL, 5), kHeld},
        {Bent(F1L, 0), F1L},
        {Bent(F1L, 1), F1L | FTL},
        {Bent(F1L, -1), F1L | FCL},
        {Bent(F1L, 3e-12), F1L},
        {Bent(F2L, -0.5), F2L},
        {Bent(F1L, 5, false), F1L},
    };
    // Taken by value, since MakeConsistent below changes the restraint.
    for (auto [restraint, expected] : cases) {
        SCOPED_TRACE(restraint.RestFlag());
        EXPECT_TRUE(restraint.IsRestrained(expected, true));
        EXPECT_TRUE(restraint.IsFree(~expected, true));
        // With false the query sees the stored bits alone. Of(TR) stores TR but implies TP and TF,
        // so it fails here, while Of(TP | F1L) already holds all it implies and passes.
        EXPECT_EQ(restraint.IsRestrained(expected, false), restraint.RestFlag() == expected);
        // Must follow the queries above, which need the flags before the implied bits are stored.
        restraint.MakeConsistent();
        EXPECT_EQ(restraint.RestFlag(), expected);
    }
}

TEST(Restraint, UnusedBitsAreKeptButMeanNothing) {
    CRestraint restraint = Of(kUnusedBit | CA);
    restraint.SetPreset(PINNED);
    // SetPreset replaces the restraint bits, so CA goes, but carries the unused bit over.
    EXPECT_EQ(restraint.RestFlag(), kUnusedBit | PINNED);
    EXPECT_EQ(restraint.Description(false), L"Pinned");
    restraint.SetFree();
    EXPECT_TRUE(restraint.IsFree(~0U, false));
}

TEST(Restraint, Equality) {
    // Neither side stores the other's bits; both imply the same consistent set.
    EXPECT_EQ(Of(F1L | F2L), Of(TR | MINV));
    // The tolerance on height is relative, about 1 in 100,000 here, with a small absolute
    // allowance that lets tiny heights of opposite sign match.
    EXPECT_EQ(Of(0, 1), Of(0, 1.000009));
    EXPECT_NE(Of(0, 1), Of(0, 1.000011));
    EXPECT_EQ(Of(0, 9e-11), Of(0, -9e-11));
    EXPECT_NE(Of(0), CRestraint(0, TOP_FLANGE, 0));
    EXPECT_NE(Bent(0, 1), Bent(0, 2));
    EXPECT_NE(Bent(0, 1), Bent(0, 1, false));

    // Zero forces with the moment sign switched off still stop the flags from counting as a preset
    // until they are cleared.
    CRestraint pinned = Bent(PINNED, 0, false);
    EXPECT_FALSE(pinned.IsPreset(PINNED));
    pinned.ClearForcesAndMoments();
    EXPECT_TRUE(pinned.IsPreset(PINNED));
}

TEST(Restraint, MirroringKeepsTheCompressionFlangeHeld) {
    CRestraint restraint(F2L | F1W | F1P | F2P | MAJV, TOP_FLANGE, 0.1);
    restraint.SetForcesAndMoments({1, 2, 3}, {4, 5, 6}, true);
    restraint.MirrorMajorAxis();

    CRestraint expected(F1L | F2W | F1P | F2P | MAJV, TOP_FLANGE, 0.1);
    expected.SetForcesAndMoments({1, 2, -3}, {-4, -5, 6}, true);
    EXPECT_EQ(restraint, expected);
    // FCL is never stored. My = 5 put flange 2 in compression and F2L held it; after mirroring, My
    // = -5 and F1L do the same for flange 1.
    EXPECT_TRUE(restraint.IsRestrained(FCL, true));
}

TEST(Restraint, WritesCodes) {
    // A preset name needs the load at SHR_CENTRE and no negative height. A positive height adds
    // the star; a negative one has no mark, so F2L at -0.5 is spelled out.
    const std::pair<CRestraint, CString> cases[] = {
        {Of(0, 0.5), L"Free *"},
        {Of(ENCASTRE, 0.5), L"Fixed *"},
        {Of(ENCASTRE | CA), L"F1LW F2LW TR MAJRV MINRV CA"},
        {Of(TP | TF), L"TP TF"},
        {Of(F1L | F2L | MAJV), L"Pinned"},
        {Of(FULL_ROTATIONAL), L"Full rotational"},
        {Of(F2L), L"Bottom flange lateral"},
        {Of(F1L | F2L), L"Top and Bottom flange lateral"},
        {Of(F2L, -0.5), L"F2L"},
        {CRestraint(PINNED, TOP_FLANGE, 0), L"F1L F2L TR MAJV MINV"},
        {Of(F1L | FTL), L"F1L FTL"},
        {Of(F1W | F1P | F2W | FCW | FTW), L"F12W"},
        {Of(F2L | F2P | FCW | TP | TF | MAJP | MINR | MINP | CA | CB),
         L"F2LP FCW TP TF MAJP MINR CAB"},
        {Of(TF | CB), L"TF CB"},
    };
    for (const auto& [restraint, code] : cases) {
        EXPECT_EQ(restraint.Description(false), code);
    }
    EXPECT_EQ(Of(F1L | F2L | TR, 1).Description(true), L"F12L TR MINV *");
    // With true, flanges 1 and 2 share one code, where the table above has F1LW F2LW.
    EXPECT_EQ(Of(ENCASTRE | CB).Description(true), L"F12LW TR MAJRV MINRV CB");
    EXPECT_THAT(CRestraint::PresetStrings(),
                testing::ElementsAre(L"Free", L"Pinned", L"Fixed", L"Full rotational",
                                     L"Partial rotational", L"Top flange lateral"));
}

/// The consistent form of every combination of the restraint bits.
std::vector<int> EveryConsistentForm() {
    std::unordered_set<int> forms;
    // Steps down through every subset of the mask, 2^23 in all. The test for 0 comes after the
    // insert, because (0 - 1) & ALL_RESTRAINTS would start the round again.
    for (int flags = ALL_RESTRAINTS;; flags = (flags - 1) & ALL_RESTRAINTS) {
        CRestraint restraint = Of(flags);
        restraint.MakeConsistent();
        forms.insert(restraint.RestFlag());
        if (flags == 0) break;
    }
    return {forms.begin(), forms.end()};
}

int ReadBack(const CString& code) {
    // Starts with a bit and a moment that reading must discard: a leftover My of -1 would turn F1L
    // into F1L | FCL.
    CRestraint read = Bent(F2W, -1);
    // No set of restraint bits is negative, so -1 cannot pass for a form.
    if (!read.SetDescription(code)) return -1;
    read.MakeConsistent();
    return read.RestFlag();
}

TEST(Restraint, EveryCodeReadsBackToItsConsistentBits) {
    const std::vector<int> forms = EveryConsistentForm();
    for (const int form : forms) {
        for (const double height : {0.0, 0.5}) {
            // Forces keep a restraint from being named as a preset.
            for (const CRestraint& restraint : {Of(form, height), Bent(form, 0)}) {
                const CString code = restraint.Description(true);
                ASSERT_EQ(ReadBack(code), form) << Platform::ToUtf8(code);
            }
        }
    }

    // A fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const CRestraint restraint = Of(static_cast<int>(random()) & ALL_RESTRAINTS, i % 2);
        CRestraint consistent = restraint;
        consistent.MakeConsistent();
        const CString code = restraint.Description(false);
        // The text may drop redundant bits, as F1W | F1P is written F1W, so the comparison is with
        // the consistent form and not the raw flags.
        ASSERT_EQ(ReadBack(code), consistent.RestFlag()) << Platform::ToUtf8(code);
    }
}

TEST(Restraint, ReadsCodes) {
    // Codes add up from left to right, but a preset word replaces what stands before it: F1W PIN
    // loses F1W, while pin,, f1w keeps it.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"", 0},
        {L" encastre ", ENCASTRE},
        {L"Fixed *", ENCASTRE},
        {L"Top flange lateral *", F1L},
        {L"partial rotational restraint", PARTIAL_ROTATIONAL},
        {L"F1W PIN", PINNED},
        {L"pin,, f1w", PINNED | F1W},
        {L"TR none TP", TP},
        {L"F12LW TR MAJRV MINRPV *", F1L | F1W | F2L | F2W | TR | MAJR | MAJV | MINR | MINV},
        {L"FCTP TF CBA MAJP", FCP | FTP | TF | CA | CB | MAJP},
        {L"MIN F C", 0},
    };
    for (const auto& [code, flags] : cases) {
        SCOPED_TRACE(Platform::ToUtf8(code));
        // The old bits, the unused one included, must all go, unlike with SetPreset.
        CRestraint restraint = Bent(CB | kUnusedBit, 1);
        restraint.SetLoadHeight(1);
        EXPECT_TRUE(restraint.SetDescription(code));
        EXPECT_EQ(restraint.RestFlag(), flags);
        EXPECT_TRUE(restraint.IsPreset(flags));
    }
}

TEST(Restraint, ARefusedCodeChangesNothing) {
    const CRestraint before(F2W, BOT_FLANGE, 0.2);
    // TR F1 and TR\tCA begin with a valid code, so they show that nothing is stored before the
    // whole text is accepted.
    for (const wchar_t* code : {L"MAJ", L"TR F1", L"T", L"MOO", L"12", L"F3L", L"Fixed TR",
                                L"TR\tCA", L"Top_flange_lateral"}) {
        CRestraint restraint = before;
        EXPECT_FALSE(restraint.SetDescription(code)) << Platform::ToUtf8(code);
        EXPECT_EQ(restraint, before);
    }
}

TEST(Restraint, Listing) {
    CUnit units;
    // Heights are in metres, so 0.2 is listed as 200.0mm; the sign shows only in the word
    // stabilizing or destabilizing.
    units.SetCurSel(Dimension::DISP, L"mm");
    const Util::CDesFormat format(units);

    EXPECT_EQ(Of(0, -0.05).GetString(format, false),
              L"Restraints set:\n\tnone\nload is stabilizing: (by 50.00mm)\n");
    EXPECT_EQ(Of(ENCASTRE, 0.2).GetString(format, false),
              L"Restraints set:\n\tfully encastre\nload is destabilizing: (by 200.0mm)\n");
    // F1L | F2L alone bring in the lines for minor axis shear, torsion and the compression and
    // tension flanges.
    EXPECT_EQ(Of(F1L | F2L | F1W | F2P | MAJR | MINP | MAJV | CA | CB).GetString(format, false),
              L"Restraints set:\n"
              L"\tmajor axis rotation full <i>(section XX axis)</i>\n"
              L"\tminor axis rotation part <i>(section YY axis)</i>\n"
              L"\tminor axis shear <i>(section X direction)</i>\n"
              L"\tmajor axis shear <i>(section Y direction)</i>\n"
              L"\tflange 1 lateral\n\tflange 2 lateral\n"
              L"\tcompression flange lateral\n\ttension flange lateral\n"
              L"\tflange 1 warping\n\tflange 2 warping part\n"
              L"\ttorsion\n\tparts A and B connected\n");
}

TEST(LoadPos, Texts) {
    EXPECT_EQ(LoadPosString(BOT_FLANGE), L"BOT_FLANGE");
    EXPECT_EQ(LoadPosString(static_cast<LoadPos>(3)), L"");
    // Names are matched without regard to case or outer spaces, and numbers are read too. Blank
    // text gives the second argument, but an unknown number throws.
    EXPECT_EQ(LoadPosID(L" top_flange ", SHR_CENTRE), TOP_FLANGE);
    EXPECT_EQ(LoadPosID(L"0", TOP_FLANGE), SHR_CENTRE);
    EXPECT_EQ(LoadPosID(L" ", BOT_FLANGE), BOT_FLANGE);
    EXPECT_THAT([] { LoadPosID(L"3", SHR_CENTRE); },
                testing::ThrowsMessage<std::runtime_error>("Unrecognised steel load position"));
}

}  // namespace
}  // namespace Korva::Data
