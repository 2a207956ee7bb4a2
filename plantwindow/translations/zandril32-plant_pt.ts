<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>plantwindow::TParameterPanel</name>
    <message>
        <source>above 0</source>
        <translation>acima de 0</translation>
    </message>
    <message>
        <source>above 0, at most 1</source>
        <translation>acima de 0, no máximo 1</translation>
    </message>
    <message>
        <source>from 0 to 1</source>
        <translation>de 0 a 1</translation>
    </message>
    <message>
        <source>0 or above</source>
        <translation>0 ou acima</translation>
    </message>
    <message>
        <source>&amp;Apply and solve</source>
        <translation>&amp;Aplicar e resolver</translation>
    </message>
    <message>
        <source>&amp;Component</source>
        <translation>&amp;Componente</translation>
    </message>
    <message>
        <source>&amp;Parameter</source>
        <translation>&amp;Parâmetro</translation>
    </message>
    <message>
        <source>&amp;Value</source>
        <translation>&amp;Valor</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unidade</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Valores</translation>
    </message>
    <message>
        <source>found by the solver</source>
        <translation>calculado pelo solver</translation>
    </message>
    <message>
        <source>(ratio)</source>
        <translation>(razão)</translation>
    </message>
    <message>
        <source>%1 must be a number</source>
        <translation>%1 deve ser um número</translation>
    </message>
    <message>
        <source>%1 must be %2</source>
        <translation>%1 deve estar %2</translation>
    </message>
</context>
<context>
    <name>plantwindow::TPlantWindow</name>
    <message>
        <source>Streams</source>
        <translation>Correntes</translation>
    </message>
    <message>
        <source>Components</source>
        <translation>Componentes</translation>
    </message>
    <message>
        <source>Fuels</source>
        <translation>Combustíveis</translation>
    </message>
    <message>
        <source>Plant</source>
        <translation>Planta</translation>
    </message>
    <message>
        <source>Solver</source>
        <translation>Solver</translation>
    </message>
    <message>
        <source>Stream costs</source>
        <translation>Custos das correntes</translation>
    </message>
    <message>
        <source>Component costs</source>
        <translation>Custos dos componentes</translation>
    </message>
    <message>
        <source>Product costs</source>
        <translation>Custos dos produtos</translation>
    </message>
    <message>
        <source>Plant costs</source>
        <translation>Custos da planta</translation>
    </message>
    <message>
        <source>Flowsheet</source>
        <translation>Fluxograma</translation>
    </message>
    <message>
        <source>Exergy</source>
        <translation>Exergia</translation>
    </message>
    <message>
        <source>T-Q</source>
        <translation>T-Q</translation>
    </message>
    <message>
        <source>T-s</source>
        <translation>T-s</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parâmetro</translation>
    </message>
    <message>
        <source>The plant could not be solved</source>
        <translation>A planta não pôde ser resolvida</translation>
    </message>
    <message>
        <source>Solve cancelled</source>
        <translation>Solução cancelada</translation>
    </message>
    <message>
        <source>Open a plant file (Ctrl+O) or drop one here</source>
        <translation>Abra um arquivo de planta (Ctrl+O) ou solte um aqui</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>Open a plant file</source>
        <translation>Abrir um arquivo de planta</translation>
    </message>
    <message>
        <source>Plant files (*.toml);;All files (*)</source>
        <translation>Arquivos de planta (*.toml);;Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>Abrir &amp;recente</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salvar</translation>
    </message>
    <message>
        <source>Export &amp;table...</source>
        <translation>Exportar &amp;tabela...</translation>
    </message>
    <message>
        <source>Export the table</source>
        <translation>Exportar a tabela</translation>
    </message>
    <message>
        <source>CSV, the current table (*.csv);;JSON, the whole report (*.json);;Markdown, the whole report (*.md)</source>
        <translation>CSV, a tabela atual (*.csv);;JSON, o relatório inteiro (*.json);;Markdown, o relatório inteiro (*.md)</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Export &amp;figure...</source>
        <translation>Exportar &amp;figura...</translation>
    </message>
    <message>
        <source>Export the figure</source>
        <translation>Exportar a figura</translation>
    </message>
    <message>
        <source>SVG (*.svg);;PNG (*.png);;PDF (*.pdf)</source>
        <translation>SVG (*.svg);;PNG (*.png);;PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Ctrl+Shift+E</source>
        <translation>Ctrl+Shift+E</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Sa&amp;ir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>E&amp;xibir</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Ampliar</translation>
    </message>
    <message>
        <source>Ctrl+=</source>
        <translation>Ctrl+=</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>&amp;Reduzir</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>A&amp;justar</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <translation>Ctrl+0</translation>
    </message>
    <message>
        <source>&amp;Plant</source>
        <translation>&amp;Planta</translation>
    </message>
    <message>
        <source>&amp;Solve again</source>
        <translation>&amp;Resolver de novo</translation>
    </message>
    <message>
        <source>&amp;Cancel the solve</source>
        <translation>&amp;Cancelar a solução</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Sobre</translation>
    </message>
    <message>
        <source>About Zandril32 plant</source>
        <translation>Sobre a planta Zandril32</translation>
    </message>
    <message>
        <source>Zandril32 plant %1: a plant file solved, its streams&apos; states, its components&apos; exergy balances and its costs.</source>
        <translation>Planta Zandril32 %1: um arquivo de planta resolvido, os estados das suas correntes, os balanços de exergia dos seus componentes e os seus custos.</translation>
    </message>
    <message>
        <source>Solving %1...</source>
        <translation>Resolvendo %1...</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 não pode ser gravado: %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 salvo</translation>
    </message>
    <message>
        <source>%1 is gone</source>
        <translation>%1 não existe mais</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>aviso: %1</translation>
    </message>
    <message>
        <source>No results to export: open a plant file first</source>
        <translation>Nenhum resultado para exportar: abra antes um arquivo de planta</translation>
    </message>
    <message>
        <source>%1: export as .csv, .json or .md</source>
        <translation>%1: exporte como .csv, .json ou .md</translation>
    </message>
    <message>
        <source>Exported %1</source>
        <translation>%1 exportado</translation>
    </message>
    <message>
        <source>%1: export as .svg, .png or .pdf</source>
        <translation>%1: exporte como .svg, .png ou .pdf</translation>
    </message>
    <message>
        <source>no plant</source>
        <translation>nenhuma planta</translation>
    </message>
    <message>
        <source>%1[*] - Zandril32 plant</source>
        <translation>%1[*] - planta Zandril32</translation>
    </message>
    <message>
        <source>An unexpected fault</source>
        <translation>Uma falha inesperada</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <translation>%1, linha %2</translation>
    </message>
    <message>
        <source>%1[*] (solving) - Zandril32 plant</source>
        <translation>%1[*] (resolvendo) - planta Zandril32</translation>
    </message>
    <message>
        <source>%1 changed on disk: the parameter changed here and not saved is dropped</source>
        <translation>%1 mudou no disco: o parâmetro mudado aqui e não salvo é descartado</translation>
    </message>
    <message>
        <source>Solved (Newton steps: %1)</source>
        <translation>Resolvida (passos de Newton: %1)</translation>
    </message>
    <message>
        <source>%1 components: select an exchanger&apos;s row to see its T-Q diagram</source>
        <translation>%1 componentes: selecione a linha de um trocador para ver o seu diagrama T-Q</translation>
    </message>
    <message>
        <source>%1 components: too many to lay out; the tables show every one</source>
        <translation>%1 componentes: demais para desenhar; as tabelas mostram todos</translation>
    </message>
</context>
<context>
    <name>plantwindow::TReportModel</name>
    <message>
        <source>quantity</source>
        <translation>grandeza</translation>
    </message>
    <message>
        <source>value</source>
        <translation>valor</translation>
    </message>
    <message>
        <source>unit</source>
        <translation>unidade</translation>
    </message>
</context>
</TS>
