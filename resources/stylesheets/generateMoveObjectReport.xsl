<?xml version="1.0" encoding="UTF-8"?>
<!-- The report of one moved subscriber (root MoveObject). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="reportCommon.xsl"/>
  <xsl:template match="/">
    <xsl:call-template name="report-page">
      <xsl:with-param name="title" select="MoveObject/@Title"/>
      <xsl:with-param name="objects" select="MoveObject"/>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
