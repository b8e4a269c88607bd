/*
 * Tests the keyed collection template Colecao and the free helpers around it. Keys compare without
 * regard to case, accented letters included, and positions are 1-based. A missing key or an
 * out-of-range position throws std::out_of_range, while find returns null. The helpers work on
 * owned-object collections, where a null item counts as absent, and on QVariant value collections
 * compared as trimmed text; they also split delimited strings into collections.
 */
#include "ImpressaoQt.h"
#include "foundation/mdlColecao.h"

#include <gtest/gtest.h>
#include <memory>

// Adding under a key that matches an existing one case-insensitively fails and leaves the count
// unchanged. An item added without a key cannot be found by the empty key.
TEST(Colecao, KeysIgnoreCaseIncludingAccentsAndDuplicatesFail)
{
    Colecao<QString> c;
    EXPECT_TRUE(c.add("um", "Ação.T."));
    EXPECT_TRUE(c.add("dois"));
    EXPECT_TRUE(c.add("três", "b"));
    EXPECT_FALSE(c.add("repetido", "AÇÃO.t."));
    EXPECT_FALSE(c.add("repetido", "B"));
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(c.item("ação.T."), "um");
    EXPECT_EQ(c.posicao("B"), 3);
    EXPECT_EQ(c.item(2), "dois");
    EXPECT_EQ(c.chave(1), "Ação.T.");
    EXPECT_TRUE(c.contains("AÇÃO.T."));
    EXPECT_FALSE(c.contains(""));
    EXPECT_EQ(c.find("x"), nullptr);
    EXPECT_THROW(c.item(4), std::out_of_range);
    EXPECT_THROW(c.item(QStringLiteral("x")), std::out_of_range);
}

TEST(Colecao, InsertAndRemoveKeepKeysOnTheirItems)
{
    Colecao<int> c;
    c.add(1, "a");
    c.add(3, "c");
    // insert takes a 1-based position, then the item, then the key: [a,c] becomes [a,b,c], then
    // [z,a,b,c], moving a from position 1 to 2.
    c.insert(2, 2, "b");
    c.insert(1, 0, "z");
    ASSERT_EQ(c.count(), 4);
    EXPECT_EQ(c.posicao("a"), 2);
    EXPECT_EQ(c.posicao("C"), 4);
    EXPECT_TRUE(c.remove("A"));
    EXPECT_FALSE(c.remove("a"));
    EXPECT_EQ(c.posicao("b"), 2);
    EXPECT_EQ(c.item("c"), 3);
    // A removed key may be added again.
    EXPECT_TRUE(c.add(9, "a"));
    int soma = 0;
    for (int v : c)
        soma += v;
    EXPECT_EQ(soma, 0 + 2 + 3 + 9);
    // takeAt is 1-based and drops the key along with the item, so z no longer answers lookups.
    EXPECT_EQ(c.takeAt(1), 0);
    EXPECT_FALSE(c.contains("z"));
}

TEST(Colecao, HoldsOwnedObjects)
{
    Colecao<std::unique_ptr<QString>> c;
    // Owned-pointer collections report true here, while the QVariant collection below reports
    // false.
    EXPECT_TRUE(ColecaoDeObjetos(c));
    c.add(std::make_unique<QString>("x"), "k1");
    c.add(nullptr, "k2");
    auto y = std::make_unique<QString>("y");
    const QString* py = y.get();
    c.add(std::move(y), "k3");
    EXPECT_TRUE(ExisteItem(c, "K1"));
    EXPECT_FALSE(ExisteItem(c, "k2")); // a null reference counts as absent
    EXPECT_FALSE(ExisteItem(c, "k9"));
    // IndiceItem finds an object by its address and answers its 1-based position.
    EXPECT_EQ(IndiceItem(c, py), 3);
    EXPECT_EQ(IndicePorChave(c, "K3"), 3);
    // PosicaoObjeto matches a null pointer to the null item stored under k2, at position 2, even
    // though ExisteItem treats k2 as absent.
    EXPECT_EQ(PosicaoObjeto(c, static_cast<const QString*>(nullptr)), 2);
    // An object in place of a key is searched among the items.
    EXPECT_TRUE(ExisteItem(c, py));
    // An equal string at another address is not found, so object lookup compares identity rather
    // than content.
    const QString fora("y");
    EXPECT_FALSE(ExisteItem(c, &fora));
    EXPECT_FALSE(ExisteItem(c, static_cast<const QString*>(nullptr)));
}

TEST(mdlColecao, ValueListsCompareTrimmedTextsAndCase)
{
    Colecao<QVariant> c;
    EXPECT_FALSE(ColecaoDeObjetos(c));
    c.add(QString(" Abc "), "k1");
    c.add(10, "k2");
    c.add(QString(""), "vazio");
    c.add(QString("abc"), "k4");
    // Texts match after trimming. The third argument makes the match case-sensitive: without it
    // ABC finds ' Abc ' at 1, and with it only 'abc' at 4 matches.
    EXPECT_EQ(PosicaoValor(c, QString("ABC"), false), 1);
    EXPECT_EQ(PosicaoValor(c, QString("abc"), true), 4);
    EXPECT_EQ(IndiceItem(c, 10), 2);
    EXPECT_EQ(IndiceItem(c, QString("nada")), -1);
    EXPECT_TRUE(ExisteItem(c, "VAZIO")); // an empty text under a key exists
    // A repeated value answers its first position.
    EXPECT_EQ(IndicePorChave(c, "k4"), 1);
    EXPECT_EQ(IndicePorChave(c, "k9"), -1);
    // A null collection pointer is accepted and reports that nothing exists.
    EXPECT_FALSE(ExisteItem(static_cast<const Colecao<QVariant>*>(nullptr), "k1"));
}

TEST(mdlColecao, NewEmptyAndRelease)
{
    std::unique_ptr<Colecao<int>> c;
    NovaColecao(c);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isEmpty());
    c->add(1, "a");
    // EsvaziaColecao clears items and keys together and accepts null. LiberaColecao then resets
    // the owning pointer.
    EsvaziaColecao(c.get());
    EXPECT_TRUE(c->isEmpty());
    EXPECT_FALSE(c->contains("a"));
    EsvaziaColecao(static_cast<Colecao<int>*>(nullptr));
    LiberaColecao(c);
    EXPECT_FALSE(c);
}

struct CasoLista {
    const char* texto;
    const char* separador;
    QStringList itens;
    QStringList chaves;
};

// ColecaoDeLista stores each piece trimmed and keys it with K plus its untrimmed text. It skips a
// piece whose key already exists case-insensitively, matches the separator without regard to case
// and ignores a trailing separator. An empty input gives an empty collection.
TEST(mdlColecao, ColecaoDeLista)
{
    const CasoLista casos[] = {
        {"1;2;3", ";", {"1", "2", "3"}, {"K1", "K2", "K3"}},
        {"1;2;1", ";", {"1", "2"}, {"K1", "K2"}},
        {"a; b ", ";", {"a", "b"}, {"Ka", "K b "}},
        {"a;;b", ";", {"a", "", "b"}, {"Ka", "K", "Kb"}},
        {"x;X", ";", {"x"}, {"Kx"}},
        {"aSEPbsepc", "sep", {"a", "b", "c"}, {"Ka", "Kb", "Kc"}},
        {"", ";", {}, {}},
        {"a;", ";", {"a"}, {"Ka"}},
    };
    for (const auto& caso : casos) {
        const Colecao<QString> c = ColecaoDeLista(caso.texto, caso.separador);
        QStringList itens, chaves;
        for (const auto& i : c.itens()) {
            itens << i.valor;
            chaves << i.chave;
        }
        EXPECT_EQ(itens, caso.itens) << caso.texto;
        EXPECT_EQ(chaves, caso.chaves) << caso.texto;
    }
}

// ProximoItemLista moves the text before the first ';' into item and leaves the rest in lista.
// With no separator the whole list becomes the item, and an empty list still returns true with
// both strings empty.
TEST(mdlColecao, ProximoItemLista)
{
    struct {
        const char* lista;
        const char* item;
        const char* resto;
    } casos[] = {{"A1;B2", "A1", "B2"}, {";B2", "", "B2"}, {"", "", ""}, {"A1", "A1", ""}};
    for (const auto& c : casos) {
        QString lista = c.lista, item = "x";
        EXPECT_TRUE(ProximoItemLista(lista, item));
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(lista, c.resto);
    }
}
