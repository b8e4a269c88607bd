#pragma once
// The open plan: its Plano record as properties, the plan file's Informacao
// table shared by the plan items, the plan items read from the file, its
// template, its annotation and the status bits that drive saving.
#include "foundation/Objetos.h"
#include "model/TModelo.h"
#include "model/TPlanoAnotacao.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class TDAOBravento;
class TItem;
class EstadoItemPlano;

// What the plan's save and its topic counts need of the open plan's summary
// (held by the application object): its lines in order, each line's
// outline level and its plan item's state.
class ISumarioPlano {
public:
    virtual ~ISumarioPlano() = default;
    virtual int NumeroLinhas() const = 0;
    // Positions count from 1.
    virtual int NivelLinha(int posicao) const = 0;
    virtual EstadoItemPlano* EstadoPlano(int posicao) const = 0;
};

// One heading style (level 0 body text, 1 to 4 topic levels).
struct EstiloTitulo {
    QString descricao;   // Dsc
    QString titulo;      // Tit
    QString fonte;       // Fon
    int tamanho = 0;     // TamFon
    int efeito = 0;      // 1 bold + 2 italic + 4 underline
    long cor = 0;        // 0..15 of the basic palette
    int alinhamento = 0; // 0 left, 1 right, 2 centred, 3 justified

    bool operator==(const EstiloTitulo&) const = default;
};

class TPlano {
public:
    // Status bits of a plan or a plan item, as every object with a status
    // has them.
    static constexpr StatusBits StatusNovo = StatusBits::Novo;
    static constexpr StatusBits StatusLimpo = StatusBits::Gravado;
    static constexpr StatusBits StatusModificado = StatusBits::Alterado;
    static constexpr int NiveisEstilo = 5;
    // The key of every row of a plan file.
    static inline const QString SiglaPadrao = QStringLiteral("SIGLA");

    // The longest texts the properties dialog lets a user type. A longer
    // value from a file (damaged or hostile) is cut to them on load: nothing
    // the program does with the plan then costs more than such a text.
    static constexpr int TamanhoMaximoNome = 150;          // Plnnom
    static constexpr int TamanhoMaximoNomeEmpresa = 50;    // PlnNomEmp
    static constexpr int TamanhoMaximoResponsavel = 50;    // PlnRespNom
    static constexpr int TamanhoMaximoEnderecamento = 300; // PlnRespEnd
    static constexpr int TamanhoMaximoCabecalho = 80;      // PlnCab, the text at the foot of each page
    // Every other text of the record (the heading styles' font names,
    // names and descriptions, the template's name, the description, remarks
    // and footer kept for other programs): the width of a text column of the
    // plan file format. The properties dialog offers font names from the
    // computer's list, none of them near it.
    static constexpr int TamanhoMaximoTextoRegistro = 255;

    // The Plano record: every property of the plan its file stores, as one
    // value. Whatever keeps, puts back or compares the plan's properties (the
    // properties dialog undoing a failed step, telling whether it changed
    // anything) takes this whole, so that a property added here is never
    // left out of a copy or a comparison.
    struct Registro {
        QString sigla, nome, codigoModelo, nomeEmpresa, nomeResponsavel, enderecamento;
        QString senha, cabecalho, rodape, descricao, observacao;
        bool sistema = false;
        QDate dataInicioPlano;
        QString dataInicioImplantacao, dataInicio, dataEntrega; // dd/MM/yyyy or ""
        int periodo = 0, qtdProdutos = 0, zoomMinimo = 0, nivelQuebra = 0, minutos = 0;
        bool recFat = false, numPag = false, fitToPage = false, backup = false;
        bool suprimirMeses = false, suprimirAnos = false;
        std::array<EstiloTitulo, NiveisEstilo> estilos;

        bool operator==(const Registro&) const = default;
    };

    TPlano();
    ~TPlano();
    TPlano(const TPlano&) = delete;
    TPlano& operator=(const TPlano&) = delete;

    // --- database -------------------------------------------------------
    QString Path() const;
    bv::db::Database& BDPlano() { return m_bd; }
    // Gives the plan its open database; for another file the Plano and
    // Informacao tables are opened again on it.
    void setBDPlano(bv::db::Database bd);
    // True when this user may not write the plan's file or its folder: the
    // plan was opened for reading only, and is written only into another
    // file.
    bool SomenteLeitura() const { return m_bd.isOpen() && !m_bd.writable(); }
    // True when another program replaced, moved, deleted or wrote the plan's
    // file after it was opened or last saved: the plan is never written
    // there, only into another file (nor a backup copy made of it).
    bool ArquivoSubstituido() const { return m_bd.isOpen() && !m_bd.unchangedOnDisk(); }
    // File name without folder and extension; names the temporary files.
    QString NomeArquivo() const;
    bv::db::Table* Informacao();

    // --- loading and saving --------------------------------------------
    // Checks the file's integrity, then loads the record, the template
    // (through the access object) and the annotation. A damaged file, a
    // template that cannot be loaded, or values that no plan can hold fail
    // the load with a message that says why; nothing is written.
    bool load(TDAOBravento* P_DAOBravento);
    // The record and the annotation alone, without the template.
    bool CarregaArquivo();
    // Saves what changed into the plan's file, in one transaction. A disk
    // that refuses the write (RecusaDoDisco) is not reported: the caller
    // says so and offers another file.
    bool Update();
    // Writes the plan into another file: a consistent copy of the current
    // file is made under a temporary name in the target folder, the
    // pending changes are saved into it, and only then is it renamed over
    // the target and made the plan's file. On failure the plan stays on
    // its old file with its status, and neither the target nor a temporary
    // file is left behind. A current file that another program wrote into
    // is not copied: the new file starts from the empty plan and takes
    // everything the plan holds. The same name is a save in place, unless
    // another program replaced the file there.
    bool SalvarComo(const QString& novoCaminho);
    // What a "Salvar Como" into `pasta` left there when it failed or its
    // program died (the hidden file it was writing, the copy that file was
    // made from, and their journals) goes; what a program still writes
    // stays.
    static void RemoveSobrasDeSalvarComo(const QString& pasta);
    // Why the last Update or SalvarComo failed, when the disk refused to
    // write it: bv::db::err::DiskFull (no room) or bv::db::err::ReadOnly
    // (a disk or folder that cannot be written); 0 after a save that worked
    // or failed otherwise. The file is then as it was before that save.
    long RecusaDoDisco() const { return m_recusaDoDisco; }

    bool carregado() const { return m_carregado; }
    // The last load was refused with a box that said why the plan cannot
    // be opened; no other word about it is needed.
    bool RecusaExplicada() const { return m_recusaExplicada; }

    // --- template, items, summary -------------------------------------
    TDAOBravento* DAO() const { return m_dao; }
    TModelo* Modelo() const;
    // Plan items read from Informacao (topics of the plan's template only).
    ColecaoItens* Itens();
    // The open plan's summary (held by the application object).
    void DefineSumario(ISumarioPlano* sumario) { m_sumario = sumario; }
    ISumarioPlano* Sumario() const { return m_sumario; }
    // The live plan workbook's data-entry store as tabbed text, read when
    // the workbook topic is saved; nullopt when it cannot be read.
    using LeitorEntradaDados = std::function<std::optional<QString>()>;
    void DefineLeitorEntradaDados(LeitorEntradaDados leitor) { m_leitorEntradaDados = std::move(leitor); }
    std::optional<QString> LeEntradaDados() const;

    int TopicosIgnorados() const;
    int TopicosConcluidos() const;
    int TopicosPendentes() const;
    int NumeroTopicos() const;

    TPlanoAnotacao* Anotacao();

    // --- status and editing stamps -------------------------------------
    StatusObjeto Status() const;
    void setStatus(StatusObjeto v);
    QString UltimaAlteracao() const;
    void setUltimaAlteracao(const QString& v);
    // Counts every change stamp (a mark with StatusModificado, a new
    // last-change stamp): what the print layout compares, where two changes within one
    // second share a stamp.
    quint64 Alteracoes() const { return m_alteracoes; }
    // Adds bits (all of them, also when some are already set) and, when
    // StatusModificado is among them, stamps the last change.
    void Marca(StatusObjeto bits);
    QString UltimaAtualizacao() const;
    long MinutosEdicao() const;
    void setMinutosEdicao(long v);

    // --- record properties ----------------------------------------------
    // The whole record, to keep and put back or compare.
    const Registro& Propriedades() const { return m_reg; }
    void RestauraPropriedades(const Registro& r);
    QString Sigla() const;
    void setSigla(const QString& v);
    QString Nome() const;
    void setNome(const QString& v);
    // The title the plan's pages and files carry: its name, else the title
    // its template gives it.
    QString TituloPlano() const;
    QString CodigoModelo() const;
    void setCodigoModelo(const QString& v);
    QString NomeEmpresa() const;
    void setNomeEmpresa(const QString& v);
    QString NomeResponsavel() const;
    void setNomeResponsavel(const QString& v);
    QString Enderecamento() const;
    void setEnderecamento(const QString& v);
    QString Senha() const;
    void setSenha(const QString& v);
    QString Cabecalho() const;
    void setCabecalho(const QString& v);
    QString Rodape() const;
    void setRodape(const QString& v);
    QString Descricao() const;
    void setDescricao(const QString& v);
    QString Observacao() const;
    void setObservacao(const QString& v);
    bool Sistema() const;
    // Dates as the user sees them (dd/MM/yyyy); "" when blank.
    QString DataInicioPlano() const;
    void setDataInicioPlano(const QString& v);
    QString DataInicioImplantacao() const;
    void setDataInicioImplantacao(const QString& v);
    QString Data_Inicio() const;
    void setData_Inicio(const QString& v);
    QString Data_Entrega() const;
    void setData_Entrega(const QString& v);
    int PeriodoPlanejamento() const;
    void setPeriodoPlanejamento(int v);
    int QTDProdutos() const;
    void setQTDProdutos(int v);
    bool ReceitaPorFaturamento() const;
    void setReceitaPorFaturamento(bool v);
    bool NumeroPagina() const;
    void setNumeroPagina(bool v);
    bool ImprimirFitToPage() const;
    void setImprimirFitToPage(bool v);
    int ZoomMinimo() const;
    void setZoomMinimo(int v);
    int NivelQuebra() const;
    void setNivelQuebra(int v);
    bool Backup() const;
    void setBackup(bool v);
    int Minutos() const;
    void setMinutos(int v);
    bool SuprimirMeses() const;
    void setSuprimirMeses(bool v);
    bool SuprimirAnos() const;
    void setSuprimirAnos(bool v);

    // Heading styles by level.
    QString Fonte(int P_Nivel) const;
    void setFonte(int P_Nivel, const QString& v);
    int TamanhoFonte(int P_Nivel) const;
    void setTamanhoFonte(int P_Nivel, int v);
    int Efeito(int P_Nivel) const;
    void setEfeito(int P_Nivel, int v);
    long CorFonte(int P_Nivel) const;
    void setCorFonte(int P_Nivel, long v);
    int Alinhamento(int P_Nivel) const;
    void setAlinhamento(int P_Nivel, int v);
    QString DescricaoEstilo(int P_Nivel) const;
    void setDescricaoEstilo(int P_Nivel, const QString& v);
    QString Titulo(int P_Nivel) const;
    void setTitulo(int P_Nivel, const QString& v);

    // The present moment as the plan file stores stamps.
    static QString Agora();

private:
    bool guarda(const char* tag) const;
    void ErroClasse(const char* processo, int tipo, long numero) const;
    bool Posiciona(bv::db::Table& t);
    bool CarregaItens();
    bool carregaModelo();
    bool confereIntegridade();
    bool confereEstrutura();
    bool confereChaves();
    bool confereTopicos();
    bool confereConteudo();
    // A failure while the file is read: the file's own damage in the user's
    // words, anything else through the error routine.
    void avisaFalhaLeitura(const std::exception& e);
    // The box that says why the plan cannot be opened.
    void recusa(const QString& texto);
    void avisaDano(const QString& motivo);
    QVariantMap MontaRegistro(bool chave);
    int contaPorStatus(StatusTopico status) const;
    void abreTabelas();

    bool m_carregado = false;
    bool m_itensCarregados = false;
    bv::db::Database m_bd;
    bool m_recusaExplicada = false;
    std::optional<bv::db::Table> m_informacao;
    TDAOBravento* m_dao = nullptr;
    std::shared_ptr<TModelo> m_modelo;
    std::unique_ptr<ColecaoItens> m_itens;
    std::unique_ptr<TPlanoAnotacao> m_anotacao;
    ISumarioPlano* m_sumario = nullptr;
    LeitorEntradaDados m_leitorEntradaDados;

    StatusObjeto m_status;
    QString m_ultimaAlteracao;
    quint64 m_alteracoes = 0;
    QString m_tstamp; // stored PlnTStamp, yyyy-MM-ddTHH:mm:ss
    long m_minutosEdicao = 0;
    long m_recusaDoDisco = 0;

    Registro m_reg;
};
