<?xml version="1.0" encoding="UTF-8"?>
<!-- The parts of the move and delete reports that the single and the combined reports share:
     the page, one section per processed object, its decisions, the objects that changed
     because of it and the settings a move could not copy. Every text from the report
     document goes out through value-of or an attribute, so it is escaped. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <!-- The whole page. $objects are the MoveObject or DeleteObject elements to show; a
       combined report lists them first. -->
  <xsl:template name="report-page">
    <xsl:param name="title"/>
    <xsl:param name="objects"/>
    <xsl:param name="combined" select="false()"/>
    <html>
      <head>
        <title><xsl:value-of select="$title"/></title>
        <style type="text/css">
          body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; color: #222; margin: 1.5em; }
          h1 { font-size: 16pt; border-bottom: 2px solid #3366cc; padding-bottom: 0.2em; }
          h2 { font-size: 13pt; color: #003366; margin-top: 1.8em; }
          h3 { font-size: 11pt; margin: 1.2em 0 0.4em; }
          h4 { font-size: 10pt; font-weight: normal; margin: 0.8em 0 0.3em; }
          table { border-collapse: collapse; margin-bottom: 0.8em; }
          th, td { border: 1px solid #c8c8c8; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
          th { background: #eef2f8; }
          table.facts th { width: 11em; }
          .object { border-top: 1px solid #dddddd; }
          .note { border: 1px solid #e0b000; background: #fff8dc; padding: 0.5em 0.8em; }
          .failure { border: 1px solid #cc3333; background: #fdecec; padding: 0.5em 0.8em; font-weight: bold; }
          .none { color: #666666; font-style: italic; }
          .id { font-family: Consolas, "Courier New", monospace; font-size: 9pt; }
        </style>
      </head>
      <body>
        <h1><xsl:value-of select="$title"/></h1>
        <xsl:choose>
          <xsl:when test="not($objects)">
            <p class="none">The report holds no objects.</p>
          </xsl:when>
          <xsl:when test="$combined">
            <xsl:call-template name="object-list">
              <xsl:with-param name="objects" select="$objects"/>
            </xsl:call-template>
          </xsl:when>
        </xsl:choose>
        <xsl:apply-templates select="$objects"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="object-list">
    <xsl:param name="objects"/>
    <p>Objects processed: <xsl:value-of select="count($objects)"/></p>
    <table>
      <tr><th>Name</th><th>Type</th><th>Alias</th><th>Started</th><th>Ended</th></tr>
      <xsl:for-each select="$objects">
        <tr>
          <td>
            <a href="#{generate-id()}"><xsl:value-of select="Object/@Name"/></a>
            <xsl:if test="@Failure"> (failed)</xsl:if>
            <xsl:if test="@DirectorySync"> (with a warning)</xsl:if>
          </td>
          <td><xsl:value-of select="Object/@ObjectIdType"/></td>
          <td><xsl:value-of select="Object/@Alias"/></td>
          <td><xsl:value-of select="@StartTime"/></td>
          <td><xsl:value-of select="@EndTime"/></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <!-- One processed object. -->
  <xsl:template match="MoveObject | DeleteObject">
    <div class="object" id="{generate-id()}">
      <h2>
        <xsl:call-template name="link">
          <xsl:with-param name="text" select="Object/@Name"/>
          <xsl:with-param name="href" select="Object/@HREF"/>
        </xsl:call-template>
      </h2>
      <xsl:if test="@Failure">
        <p class="failure">Failed: <xsl:value-of select="@Failure"/></p>
      </xsl:if>
      <xsl:if test="@DirectorySync">
        <p class="note">Warning: <xsl:value-of select="@DirectorySync"/></p>
      </xsl:if>
      <xsl:if test="@Notes">
        <p class="note"><xsl:value-of select="@Notes"/></p>
      </xsl:if>
      <table class="facts">
        <tr><th>Type</th><td><xsl:value-of select="Object/@ObjectIdType"/></td></tr>
        <tr><th>Alias</th><td><xsl:value-of select="Object/@Alias"/></td></tr>
        <xsl:if test="Object/@DTMFAccessID">
          <tr><th>Extension</th><td><xsl:value-of select="Object/@DTMFAccessID"/></td></tr>
        </xsl:if>
        <tr><th>Object ID</th><td class="id"><xsl:value-of select="Object/@ObjectID"/></td></tr>
        <xsl:if test="Object/@DirectoryID">
          <tr><th>Directory ID</th><td class="id"><xsl:value-of select="Object/@DirectoryID"/></td></tr>
        </xsl:if>
        <xsl:apply-templates select="WizardData/SourceSystem | WizardData/DestinationSystem" mode="server"/>
        <tr><th>Started</th><td><xsl:value-of select="@StartTime"/></td></tr>
        <tr><th>Ended</th><td><xsl:value-of select="@EndTime"/></td></tr>
      </table>
      <xsl:apply-templates select="WizardData"/>
      <xsl:apply-templates select="Changes"/>
      <xsl:apply-templates select="NotCopied"/>
    </div>
  </xsl:template>

  <xsl:template match="SourceSystem | DestinationSystem" mode="server">
    <tr>
      <th>
        <xsl:choose>
          <xsl:when test="self::SourceSystem">Source server</xsl:when>
          <xsl:otherwise>Destination server</xsl:otherwise>
        </xsl:choose>
      </th>
      <td>
        <xsl:call-template name="link">
          <xsl:with-param name="text" select="@Name"/>
          <xsl:with-param name="href" select="@HREF"/>
        </xsl:call-template>
      </td>
    </tr>
  </xsl:template>

  <!-- The administrator's decisions, on the source server and, for a move, the destination. -->
  <xsl:template match="WizardData">
    <h3>Decisions</h3>
    <xsl:choose>
      <xsl:when test="*/Data">
        <table>
          <tr><th>Server</th><th>Setting</th><th>Action</th><th>Target</th><th>Target type</th></tr>
          <xsl:apply-templates select="*/Data" mode="decision"/>
        </table>
      </xsl:when>
      <xsl:otherwise>
        <p class="none">No decisions were needed.</p>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="Data" mode="decision">
    <tr>
      <td><xsl:value-of select="../@Name"/></td>
      <td><xsl:value-of select="@VarText"/></td>
      <td><xsl:value-of select="@Action"/></td>
      <td>
        <xsl:call-template name="link">
          <xsl:with-param name="text" select="@Name"/>
          <xsl:with-param name="href" select="@HREF"/>
        </xsl:call-template>
      </td>
      <td><xsl:value-of select="@ObjectIdType"/></td>
    </tr>
  </xsl:template>

  <!-- Objects that the servers changed, one group per kind of change. -->
  <xsl:template match="Changes">
    <h3>Changed objects</h3>
    <xsl:choose>
      <xsl:when test="Operation">
        <xsl:apply-templates select="Operation"/>
      </xsl:when>
      <xsl:otherwise>
        <p class="none">No other objects were changed.</p>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The group's heading is the decision's description, which ends in "to ", followed by
       the new target: the chosen object or, for an action without one, the action. -->
  <xsl:template match="Operation">
    <h4>
      <xsl:choose>
        <xsl:when test="Data">
          <xsl:value-of select="Data/@VarDescription"/>
          <xsl:choose>
            <xsl:when test="string(Data/@Name)">
              <xsl:call-template name="link">
                <xsl:with-param name="text" select="Data/@Name"/>
                <xsl:with-param name="href" select="Data/@HREF"/>
              </xsl:call-template>
            </xsl:when>
            <xsl:otherwise>
              <xsl:value-of select="Data/@Action"/>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="@Name"/>
        </xsl:otherwise>
      </xsl:choose>
    </h4>
    <table>
      <tr><th>Name</th><th>Type</th><th>Object ID</th></tr>
      <xsl:for-each select="ObjectChanged">
        <tr>
          <td>
            <xsl:call-template name="link">
              <xsl:with-param name="text" select="@Name"/>
              <xsl:with-param name="href" select="@HREF"/>
            </xsl:call-template>
          </td>
          <td><xsl:value-of select="@ObjectIdType"/></td>
          <td class="id"><xsl:value-of select="@ObjectId"/></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template match="NotCopied">
    <h3>Settings not copied</h3>
    <p>The destination server could not take these settings, so they were not copied:</p>
    <ul>
      <xsl:for-each select="Field">
        <li><xsl:value-of select="@Text"/></li>
      </xsl:for-each>
    </ul>
  </xsl:template>

  <!-- A web administration link. Only web addresses become links, so that no other
       scheme held in a report can run in the reader's browser. -->
  <xsl:template name="link">
    <xsl:param name="text"/>
    <xsl:param name="href"/>
    <xsl:choose>
      <xsl:when test="starts-with($href, 'http://') or starts-with($href, 'https://')">
        <a href="{$href}"><xsl:value-of select="$text"/></a>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
