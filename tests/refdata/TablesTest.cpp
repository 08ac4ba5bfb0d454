/*
 * Checks the reference tables for countries, currencies and materials, mainly by reading back what
 * they write and by totals over the whole list. Lookups outside a table must give an empty text,
 * zero or an undefined code and not fail. The country and currency of the user come from the
 * locale in the environment, which scoped objects change for a while.
 */
#include <array>
#include <climits>
#include <map>

#include "kvutil/refdata/Country.h"
#include "kvutil/refdata/Currency.h"
#include "kvutil/refdata/Materials.h"
#include "tests/support/TestSupport.h"

namespace Korva::Data {
namespace {

TEST(Country, AbbreviationsReadBack) {
    // Starts at the global entry, so entries that aren't countries have to read back too.
    for (CCountry::Code code = CCountry::kGlobal; code < CCountry::NumCountry(); ++code) {
        EXPECT_EQ(CCountry::GetCode(CCountry(code).Abbrev()), code);
    }
    EXPECT_EQ(CCountry::Name(CCountry::GetCode(L"UK")), L"United Kingdom");
    EXPECT_EQ(CCountry::GetCode(L"global"), CCountry::kGlobal);
    // Abbreviations must match in case and without blanks, and full names aren't accepted.
    for (const wchar_t* text : {L"", L"gb", L" GB", L"United Kingdom"}) {
        EXPECT_EQ(CCountry::GetCode(text), CCountry::kUndefined) << text;
    }
    EXPECT_EQ(CCountry().Name(), L"<undefined>");
}

TEST(Country, MembershipsAddUp) {
    std::map<CCountry::Code, int> byContinent;
    int european = 0, cen = 0, numbered = 0;
    // Each code adds one to a single continent, and the booleans add 0 or 1. A country added to
    // the table or moved within it therefore changes the totals below.
    for (int code = CCountry::FirstCountry(); code < CCountry::NumCountry(); ++code) {
        ++byContinent[CCountry::Continent(code)];
        european += CCountry::IsEurope(code);
        cen += CCountry::IsCEN(code);
        numbered += CCountry::LocaleCode(code) != 0;
    }
    const std::map<CCountry::Code, int> expected = {{-1, 2}, {0, 57}, {1, 53}, {3, 47},
                                                    {4, 37}, {5, 26}, {6, 14}, {7, 5}};
    EXPECT_EQ(byContinent, expected);
    EXPECT_EQ(european, 51);
    EXPECT_EQ(cen, 33);
    EXPECT_EQ(numbered, 72);
    // The continent's own entry counts as European, but the one for the European Union doesn't.
    EXPECT_TRUE(CCountry::IsEurope(CCountry::kEurope));
    EXPECT_FALSE(CCountry::IsEurope(CCountry::kEuropeanUnion));
}

TEST(Country, CodesOutsideTheList) {
    // The extreme integers would show a range check that overflows or tests only one end. Adding
    // the two texts checks in one go that both are empty.
    for (const CCountry::Code code : {INT_MIN, -4, 249, INT_MAX}) {
        EXPECT_EQ(CCountry::Name(code) + CCountry::Abbrev(code), L"");
        EXPECT_EQ(CCountry::Continent(code), CCountry::kUndefined);
        EXPECT_EQ(CCountry::LocaleCode(code), 0);
        EXPECT_FALSE(CCountry::IsEurope(code));
    }
}

TEST(Currency, CodesReadBack) {
    const CCurrency table;
    ASSERT_EQ(table.NumCurrency(), 39);
    for (int position = 0; position < table.NumCurrency(); ++position) {
        // Positions run from 0 to 38, whereas codes are numbers such as 826 for GBP; the two must
        // not be mixed up.
        const int code = table.CurrencyCode(position);
        EXPECT_EQ(CCurrency::CodeID(CCurrency::CodeString(code)), code);
    }
    EXPECT_EQ(table.CurrencyCode(-1), -1);
    EXPECT_EQ(table.CurrencyCode(39), -1);
    // Blanks around the letters and their case are ignored, unlike for countries, and an unknown
    // text gives 0.
    EXPECT_EQ(CCurrency::CodeID(L" gbp\t"), 826);
    EXPECT_EQ(CCurrency::CodeID(L"EURO"), 0);
    EXPECT_EQ(table.Name(826), L"Pound");
    EXPECT_EQ(table.Country(978), L"Europe");
    EXPECT_EQ(table.Label(0) + table.Name(643), L"");
    // -1 stands for the currency the object was made with; another code overrides it.
    EXPECT_EQ(CCurrency(978).Label(-1), L"EUR");
    EXPECT_EQ(CCurrency(978).Label(826), L"GBP");
}

TEST(UserLocale, GivesTheCountryAndTheCurrency) {
    // Asks afresh on every call, so the same lambda shows the effect of each locale set below.
    const auto answers = [] {
        return std::tuple(CCountry::Abbrev(CCountry::LocaleCountry()), GetCurrency(),
                          GetCurrencySymbol());
    };
    // Expects a starting locale that names no country, so it has to come before the first scoped
    // object.
    EXPECT_THAT(answers(), testing::FieldsAre(L"UNDEF", -1, L"$"));
    const Testing::GermanUser german;
    EXPECT_THAT(answers(), testing::FieldsAre(L"DE", 978, L"€"));
    {
        // Covers the German setting only within this block.
        const Testing::ScopedVariable vietnamese("LC_ALL", "vi_VN.UTF-8");
        EXPECT_EQ(CCountry::Abbrev(CCountry::LocaleCountry()), L"VN");
    }
    // These share their dialling codes, 1 and 7, with the United States and Russia.
    const std::pair<const char*, const wchar_t*> sharing[] = {{"es_DO.UTF-8", L"DO"},
                                                              {"kk_KZ.UTF-8", L"KZ"}};
    for (const auto& [locale, country] : sharing) {
        const Testing::ScopedVariable user("LC_ALL", locale);
        EXPECT_EQ(CCountry::Abbrev(CCountry::LocaleCountry()), country) << locale;
    }
    const Testing::ScopedVariable canadian("LC_ALL", "en_CA.UTF-8");
    EXPECT_THAT(answers(), testing::FieldsAre(L"CA", 124, L"$"));
}

using Util::CFabric, Util::CGlass, Util::CTimber;

TEST(Materials, GradesAreNumberedFromOne) {
    EXPECT_EQ(CFabric::Name(1), L"Taconic Solus 1120");
    EXPECT_THAT((std::array{CFabric::Ewarp(1), CFabric::Efill(1), CFabric::Nu_fw(1),
                            CFabric::Nu_wf(1), CFabric::G(1), CFabric::Density(1)}),
                testing::ElementsAre(960700, 371700, 1.87, 0.57, 48035, 1.1));
    // The comparison is exact, so the shear modulus is written as the quotient and not as a
    // rounded number.
    EXPECT_THAT((std::array{CGlass::E(1), CGlass::G(1), CGlass::Rho(1), CGlass::Alpha(1)}),
                testing::ElementsAre(7e10, 7e10 / 2.44, 2500, 9e-6));

    EXPECT_EQ(CFabric::Name(0), L"");
    EXPECT_EQ(CGlass::G(CGlass::NumGrade() + 1), 0);
    EXPECT_EQ(CTimber::E(INT_MIN), 0);
    // Thermal expansion is given even for a grade that isn't in the table, where the modulus above
    // gives 0.
    EXPECT_EQ(CTimber::Alpha(99), 2.8e-6);
}

TEST(Materials, TimberClassesAgreeWithTheirNames) {
    ASSERT_EQ(CTimber::NumGrade(), 18);
    for (int grade = 1; grade <= CTimber::NumGrade(); ++grade) {
        // The last two characters of the name are the bending strength in millions: a name ending
        // in 24 requires 24e6.
        EXPECT_EQ(CTimber::Fmk(grade), 1e6 * std::stoi(CTimber::Name(grade).Right(2).str()));
        // The margin allows for rounded table values: for a modulus of 11e9 the sixteenth is
        // 687.5e6, and 690e6 would pass.
        EXPECT_NEAR(CTimber::G(grade), CTimber::E(grade) / 16, 5e6);
    }
}

}  // namespace
}  // namespace Korva::Data
