#pragma once
// Shared services of the model and controller classes: the status bits of
// any object with a Status (plans, plan items, topics, templates) and the
// values of the constant parameters that come from the open plan.
#include <QDate>
#include <QFlags>
#include <QtGlobal>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

// Status bits, kept in memory only: new (not yet stored), clean (stored),
// modified.
enum class StatusBits : quint8 { Novo = 1, Gravado = 2, Alterado = 4 };
using StatusObjeto = QFlags<StatusBits>;
Q_DECLARE_OPERATORS_FOR_FLAGS(StatusObjeto)

// Edit status of a topic: concluded, in edit (pending), ignored; none for a
// topic the template lacks. The plan file (InfSta) and the template
// (TopStaDef) keep it as a number, which only their readers and writers
// see (StatusTopicoDoArquivo, NumeroNoArquivo).
enum class StatusTopico : qint16 { Nenhum = 0, Concluido = 1, EmEdicao = 2, Ignorado = 4 };

// The number a file keeps as a status, and back. A number the program never
// writes keeps its value through a load and a save: it reads as none of the
// statuses.
constexpr StatusTopico StatusTopicoDoArquivo(qint64 numero)
{
    return static_cast<StatusTopico>(static_cast<qint16>(numero));
}
constexpr qint16 NumeroNoArquivo(StatusTopico status)
{
    return static_cast<qint16>(status);
}

// The kind of a topic: a text, a spreadsheet of the plan workbook, or a
// data-entry screen. The template database keeps it as a letter (TopTip:
// "T", "P", "E"), which only its reader sees (ClasseTopicoDoBanco); a
// letter the program does not know keeps its value and reads as none of
// the kinds.
enum class ClasseTopico : char16_t { Nenhuma = 0, Texto = u'T', Planilha = u'P', EntradaDados = u'E' };

// The letter the template database keeps as a topic's kind (either case:
// the column compares without regard to case); anything but one letter is
// none.
inline ClasseTopico ClasseTopicoDoBanco(const QString& letra)
{
    const QString t = letra.trimmed();
    return t.size() == 1 ? static_cast<ClasseTopico>(t.front().toUpper().unicode()) : ClasseTopico::Nenhuma;
}

// True when any bit of the flag is set.
template <typename T>
bool TestaStatus(T& objeto, StatusObjeto flag)
{
    return (objeto.Status() & flag) != StatusObjeto();
}

// Turns every bit of the flag on: a flag of several bits (1 + 4, "new and
// modified") sets each of them, also when one was already set. When all are
// set, nothing changes and Status is not written.
template <typename T>
void LigaStatus(T& objeto, StatusObjeto flag)
{
    const StatusObjeto atual = objeto.Status();
    if ((atual | flag) != atual)
        objeto.setStatus(atual | flag);
}

// Status := value; every other bit cleared.
template <typename T>
void DefineStatus(T& objeto, StatusObjeto valor)
{
    objeto.setStatus(valor);
}

// What the open plan gives to the constant parameters.
struct ValoresPlano {
    QDate DataInicioPlano;
    QString NomeEmpresa;
    QVariant DataInicioImplantacao;
};
// The application object installs the source of the open plan's values; an
// empty source, or one that answers nullopt, means no plan is open.
using FonteValoresPlano = std::function<std::optional<ValoresPlano>()>;
void DefineFonteValoresPlano(FonteValoresPlano fonte);

// True for the keys of the constant parameters that stand for dates
// ("ConDatIniPr.", "ConDatImpPr.", any letter case).
bool CampoData(const QString& chave);

// The one value that a constant parameter key ("ConDatIniPr.",
// "ConNomEmpPr.", "ConDatImpPr.", any letter case) stands for, as a new
// list; an empty list for any other key or when no plan is open.
QVariantList ColecaoCampo(const QString& chave);
