#pragma once
// PNG files of one red pixel that tolerant readers (ImageMagick's identify,
// web browsers) show, with the mistakes hand-made files have: checksums
// that are wrong, no IEND, rows without their filter byte, image data cut
// short. Qt's own decoder refuses each of them.
#include <QByteArray>

struct DefeitosPng {
    bool cabecalho = false; // IHDR checksum wrong
    bool dados = false;     // IDAT checksum wrong
    bool fim = false;       // IEND checksum wrong
    bool semFim = false;    // no IEND at all
    bool semFiltro = false; // the row without its filter byte
    bool curto = false;     // image data two bytes short
    bool longo = false;     // image data two bytes too long
    bool filtro = false;    // the row's filter byte one no decoder knows
    bool partido = false;   // the image data in two runs of chunks, a text between them
};

inline QByteArray ChunkPng(const QByteArray& tipo, const QByteArray& dados, bool somaErrada = false)
{
    QByteArray c;
    const quint32 n = quint32(dados.size());
    c.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    c.append(tipo).append(dados);
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : tipo + dados) {
        crc ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc = ~crc;
    if (somaErrada)
        crc ^= 0x5A5A5A5Au;
    c.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return c;
}

// One red pixel (RGB, 8 bits) with the mistakes asked for.
inline QByteArray PngVermelho(const DefeitosPng& d = {})
{
    const QByteArray cabecalho("\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00", 13);
    QByteArray linha = d.semFiltro ? QByteArray("\xff\x00\x00", 3) : QByteArray("\x00\xff\x00\x00", 4);
    if (d.curto)
        linha.chop(2);
    if (d.longo)
        linha.append(2, '\0');
    if (d.filtro)
        linha[0] = '\x07';
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += ChunkPng("IHDR", cabecalho, d.cabecalho);
    const QByteArray dados = qCompress(linha).mid(4);
    if (d.partido) {
        png += ChunkPng("IDAT", dados.left(4));
        png += ChunkPng("tEXt", QByteArray("Comment\0partido", 15));
        png += ChunkPng("IDAT", dados.mid(4), d.dados);
    } else {
        png += ChunkPng("IDAT", dados, d.dados);
    }
    if (!d.semFim)
        png += ChunkPng("IEND", {}, d.fim);
    return png;
}
