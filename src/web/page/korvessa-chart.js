// @ts-check
// The profile chart: the core's drawing primitives painted as SVG, the
// page's fonts measured for the core, and the drawing as an SVG or PNG file.
"use strict";
/* exported KorvessaChart */

const KorvessaChart = (() => {
  const SvgNamespace = "http://www.w3.org/2000/svg";
  const Family = '"Liberation Sans", Arial, Helvetica, sans-serif';

  /** @type {CanvasRenderingContext2D | null} */
  let context = null;

  /**
   * @param {number} pixels
   * @param {boolean} bold
   */
  function fontOf(pixels, bold) {
    return `${bold ? "bold " : ""}${pixels}px ${Family}`;
  }

  function measuring() {
    if (!context) {
      context = document.createElement("canvas").getContext("2d");
      if (!context) throw new Error("no 2D canvas");
    }
    return context;
  }

  /**
   * How far a text advances in the chart's font.
   * @param {string} text
   * @param {number} pixels
   * @param {boolean} bold
   */
  function textWidth(text, pixels, bold) {
    const c = measuring();
    c.font = fontOf(pixels, bold);
    return c.measureText(text).width;
  }

  /**
   * The font's ascent (0), descent (1) or capital height (2).
   * @param {number} which
   * @param {number} pixels
   * @param {boolean} bold
   */
  function fontMetric(which, pixels, bold) {
    const c = measuring();
    c.font = fontOf(pixels, bold);
    if (which === 2) return c.measureText("H").actualBoundingBoxAscent;
    const m = c.measureText("Hg");
    return which === 0 ? m.fontBoundingBoxAscent : m.fontBoundingBoxDescent;
  }

  /**
   * @param {string} name
   * @param {Record<string, string | number>} attributes
   */
  function svgElement(name, attributes) {
    const node = document.createElementNS(SvgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    return node;
  }

  /** @param {string} align */
  function anchorOf(align) {
    if (align === "centre") return "middle";
    return align === "right" ? "end" : "start";
  }

  /**
   * @param {Primitive} p
   * @param {ChartDrawing} chart
   */
  function nodeOf(p, chart) {
    switch (p.shape) {
      case "fill":
        return svgElement("rect", {
          x: p.left, y: p.top, width: p.width, height: p.height, fill: p.colour,
          "fill-opacity": p.opacity,
        });
      case "line": {
        /** @type {Record<string, string | number>} */
        const attributes = {
          x1: p.from.x, y1: p.from.y, x2: p.to.x, y2: p.to.y, stroke: p.colour,
          "stroke-width": p.width,
        };
        if (p.dashed) attributes["stroke-dasharray"] = `${chart.dash * p.width} ${chart.dashGap * p.width}`;
        return svgElement("line", attributes);
      }
      case "circle":
        return svgElement("circle", {
          cx: p.centre.x, cy: p.centre.y, r: p.radius, fill: p.fill, stroke: p.outline,
          "stroke-width": p.outlineWidth,
        });
      case "polygon":
        return svgElement("polygon", {
          points: p.points.map((point) => `${point.x},${point.y}`).join(" "),
          fill: p.fill, stroke: p.outline, "stroke-width": p.outlineWidth,
        });
      case "text": {
        const node = svgElement("text", {
          x: p.x, y: p.y, fill: p.colour, "font-size": p.pixels,
          "font-weight": p.bold ? "bold" : "normal", "text-anchor": anchorOf(p.align),
        });
        node.textContent = p.text;
        return node;
      }
    }
    throw new Error("unknown primitive");
  }

  /**
   * The chart as an SVG element, named by its title and described by the
   * chart in words, its text alternative (which describes the chart's window
   * too).
   * @param {ChartDrawing} chart
   * @param {string} title
   */
  function render(chart, title) {
    const svg = svgElement("svg", {
      xmlns: SvgNamespace, width: chart.width, height: chart.height,
      viewBox: `0 0 ${chart.width} ${chart.height}`, role: "img",
      "aria-labelledby": "chartTitle", "aria-describedby": "chartDesc", "font-family": Family,
    });
    const titleNode = svgElement("title", { id: "chartTitle" });
    titleNode.textContent = title;
    const desc = svgElement("desc", { id: "chartDesc" });
    desc.textContent = chart.description;
    svg.append(titleNode, desc);
    svg.append(svgElement("rect", { x: 0, y: 0, width: chart.width, height: chart.height, fill: "#ffffff" }));
    for (const p of chart.primitives) svg.append(nodeOf(p, chart));
    return svg;
  }

  /** @param {SVGSVGElement} svg */
  function svgFile(svg) {
    return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(svg)}\n`;
  }

  /**
   * The drawing as a PNG at its own size.
   * @param {SVGSVGElement} svg
   * @returns {Promise<Blob>}
   */
  function pngFile(svg) {
    const width = Number(svg.getAttribute("width"));
    const height = Number(svg.getAttribute("height"));
    const url = URL.createObjectURL(new Blob([svgFile(svg)], { type: "image/svg+xml" }));
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => {
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        const c = canvas.getContext("2d");
        URL.revokeObjectURL(url);
        if (!c) return reject(new Error("no 2D canvas"));
        c.drawImage(image, 0, 0, width, height);
        canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error("no PNG"))), "image/png");
      };
      image.onerror = () => {
        URL.revokeObjectURL(url);
        reject(new Error("the drawing could not be read"));
      };
      image.src = url;
    });
  }

  return { textWidth, fontMetric, render, svgFile, pngFile };
})();
