// The discount of a payment spread over the marked documents: large guaraní documents
// (thousands of millions) are common, and the shares must still add up to the discount.
#include "cash/Deudas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::Decimal;

// The parse result is dereferenced unchecked, so every literal in the tables has to be a valid
// decimal written with a point, such as "100.50".
Decimal d(const char* sql) { return *Decimal::fromSql(QString::fromLatin1(sql)); }

// montos and partes run in parallel: partes[i] is the share expected for the document montos[i],
// in the unit of moneda (whole guaraníes or cents of a dollar).
struct Caso {
    const char* nombre;
    int moneda;
    const char* descuento;
    std::vector<const char*> montos;
    std::vector<const char*> partes;
};

TEST(Reparto, LargeDocumentsShareTheDiscountExactly)
{
    // Shares are proportional and rounded to the currency's unit. 10000000 over 1000000000 and
    // 500000000 gives 6666666.67 and 3333333.33, so the unit left over goes to the first. Where
    // the fractions are equal the first document also takes it: half of 9999999999 is
    // 4999999999.5, and 100.50 splits into 25.125 and 75.375, expected as 25.13 and 75.37.
    const Caso casos[] = {
        {"two large guarani documents", cash::GS, "10000000", {"1000000000", "500000000"}, {"6666667", "3333333"}},
        {"three of thousands of millions", cash::GS, "50000000", {"2000000000", "2000000000", "4000000000"},
         {"12500000", "12500000", "25000000"}},
        {"the bound itself", cash::GS, "9999999999", {"9999999999", "9999999999"}, {"5000000000", "4999999999"}},
        {"dollar cents", cash::USD, "100.50", {"1000", "3000"}, {"25.13", "75.37"}},
        {"one document takes it all", cash::GS, "750000", {"3500000000"}, {"750000"}},
    };
    for (const Caso& c : casos) {
        std::vector<Decimal> montos;
        for (const char* m : c.montos) montos.push_back(d(m));
        std::vector<Decimal> partes;
        ASSERT_NO_THROW(partes = cash::repartir(d(c.descuento), montos, c.moneda)) << c.nombre;
        // Fatal, because the loop below indexes c.partes by the positions of partes.
        ASSERT_EQ(partes.size(), c.partes.size()) << c.nombre;
        Decimal suma;
        for (size_t i = 0; i < partes.size(); ++i) {
            EXPECT_EQ(partes[i], d(c.partes[i])) << c.nombre << " share " << i;
            suma += partes[i];
        }
        EXPECT_EQ(suma, d(c.descuento)) << c.nombre;
    }
}

}  // namespace

namespace {

// A discount never gives a document less than nothing or more than its amount, and the
// shares add up to it: small discounts (fewer units than documents) go by the largest
// remainder, the first of equal ones first.
TEST(Reparto, NoShareBelowZeroOrAboveItsDocument)
{
    // Each share is first cut down to whole units, then the units left go to the largest
    // fractions. 2 over 100, 300 and 600 is 0.2, 0.6 and 1.2: cut to 0, 0 and 1, with the last
    // unit going to 0.6. In 1234.57 the cents are about 92592.52, 30863.56 and 0.93, so the two
    // left over go to the third and second documents.
    const Caso casos[] = {
        {"3 guaranies over five equal", cash::GS, "3", {"150000", "150000", "150000", "150000", "150000"},
         {"1", "1", "1", "0", "0"}},
        {"3 cents over five equal", cash::USD, "0.03", {"150", "150", "150", "150", "150"},
         {"0.01", "0.01", "0.01", "0", "0"}},
        {"1 guarani over three equal", cash::GS, "1", {"100", "100", "100"}, {"1", "0", "0"}},
        {"small over unequal, largest remainder", cash::GS, "2", {"100", "300", "600"}, {"0", "1", "1"}},
        {"small cents over unequal", cash::USD, "0.05", {"10", "20", "70"}, {"0.01", "0.01", "0.03"}},
        {"large over unequal", cash::GS, "999999", {"1000000", "1", "1"}, {"999997", "1", "1"}},
        {"the whole of every document", cash::GS, "450000", {"150000", "150000", "150000"},
         {"150000", "150000", "150000"}},
        {"large cents over unequal", cash::USD, "1234.57", {"1000.01", "333.33", "0.01"},
         {"925.92", "308.64", "0.01"}},
        {"a document with guarani cents", cash::GS, "250001", {"250000.50", "0.40"}, {"250000", "0"}},
        {"nothing to spread", cash::GS, "0", {"150000", "150000"}, {"0", "0"}},
    };
    for (const Caso& c : casos) {
        std::vector<Decimal> montos;
        for (const char* m : c.montos) montos.push_back(d(m));
        const std::vector<Decimal> partes = cash::repartir(d(c.descuento), montos, c.moneda);
        ASSERT_EQ(partes.size(), c.partes.size()) << c.nombre;
        Decimal suma;
        for (size_t i = 0; i < partes.size(); ++i) {
            EXPECT_EQ(partes[i], d(c.partes[i])) << c.nombre << " share " << i;
            EXPECT_GE(partes[i], Decimal()) << c.nombre << " share " << i;
            EXPECT_LE(partes[i], montos[i]) << c.nombre << " share " << i;
            suma += partes[i];
        }
        // Here the discount, 250001, exceeds the documents' 250000.90, and shares are whole
        // guaraníes: 250000 and 0 are the most they can take, one short of the discount. The case
        // is picked out by its name, so renaming it in the table means renaming it here.
        if (QString::fromLatin1(c.nombre) != "a document with guarani cents")
            EXPECT_EQ(suma, d(c.descuento)) << c.nombre;
    }
}

}  // namespace
