// What the page's scripts know of each other and of the core's module.

interface Failure {
  message: string;
  kind: string;
  beep: boolean;
}

interface ChartPoint {
  x: number;
  y: number;
}

type Primitive =
  | { shape: "fill"; left: number; top: number; width: number; height: number; colour: string; opacity: number }
  | { shape: "line"; from: ChartPoint; to: ChartPoint; colour: string; width: number; dashed: boolean }
  | { shape: "circle"; centre: ChartPoint; radius: number; fill: string; outline: string; outlineWidth: number }
  | { shape: "polygon"; points: ChartPoint[]; fill: string; outline: string; outlineWidth: number }
  | {
      shape: "text";
      x: number;
      y: number;
      text: string;
      pixels: number;
      bold: boolean;
      colour: string;
      align: string;
    };

interface ChartDrawing {
  width: number;
  height: number;
  primitives: Primitive[];
  summary: string;
  description: string;
  dash: number;
  dashGap: number;
}

type PageTextSet = Record<string, string> & {
  ApplicationTitle: string;
  DataFileName: string;
  ExitQuestion: string;
  NothingSelectedText: string;
  FirstOutputName: string;
  OutputFilePattern: string;
  FirstImageName: string;
  FirstSvgImageName: string;
  PngImageType: string;
  SvgImageType: string;
  ImageTitle: string;
  NotDrawnText: string;
  WarningCaption: string;
  ConfirmCaption: string;
  ErrorCaption: string;
};

type ScoreCheck = (Failure & { field: number; scores?: undefined }) | { scores: number[]; field?: undefined };

interface CoreResultsText {
  appendReport(
    scores: number[],
    criterion: number,
    differenceBasis: number,
    notesLines: string[],
    resultsEmpty: boolean,
    resultsEndsWithLineEnd: boolean,
    decimalSeparator: string,
  ): { report: string | null; reportLineEnds: number; warnings: Failure[] };
  hasCase(): boolean;
  chart(): ChartDrawing | null;
}

interface KorvessaCore {
  filterKey(code: number): Failure | null;
  truncateInput(text: string): Failure & { text: string };
  maxInputLength(): number;
  notesFitting(kept: string, inserted: string): string;
  checkScores(texts: string[], decimalSeparator: string): ScoreCheck;
  savedWorksheet(texts: string[]): string;
  restoreSavedWorksheet(bytes: string): { texts: string[]; failure: Failure | null };
  ResultsText: new () => CoreResultsText;
  prepareCompute(): void;
  pageTexts(): PageTextSet;
}

interface KorvessaCoreOptions {
  chartTextWidth(text: string, pixels: number, bold: boolean): number;
  chartFontMetric(which: number, pixels: number, bold: boolean): number;
}

declare function createKorvessaCore(options?: KorvessaCoreOptions): Promise<KorvessaCore>;
